#include "engine/forms/parse/form_set_parser.h"

#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/form_body.h"
#include "engine/forms/parse/form_tree.h"
#include "engine/forms/parse/tables.h"
#include "engine/front_end.h"
#include "engine/post_services.h"

namespace {

constexpr size_t kControlLimit = 0xFFFE;
constexpr size_t kFormMapMethodSize = sizeof(EFI_STRING_ID) + sizeof(EFI_GUID);

// A FORM_MAP has a title for each of its methods: the standard method's is used, else the first.
void ReadFormMapMethods(IfrOp formMap, PageRecord& page) {
    ByteReader methods{formMap.From(IfrField::kFormMapMethods)};
    page.title = formMap.U16(IfrField::kFormMapMethods);
    while (methods.Remaining() >= kFormMapMethodSize) {
        const uint16_t title = methods.U16();
        if (methods.Guid() != kStandardFormGuid) continue;
        page.title = title;
        page.flags |= PageFlag::kStandardFormMap;
        return;
    }
}

// A FORM_MAP without a method ends the walk; the forms before it are kept.
EFI_STATUS ParseForms(const FormPackage& package, std::vector<ParsedForm>& forms) {
    const uint16_t formSetIndex = GetFormSetIndex(package.Identity());
    VarStoreBindings stores{package.hiiHandle};
    ConditionTracker conditions;
    for (IfrOp op = package.FormSet(); op;) {
        if (!op.Is(IfrOpcode::Form, IfrOpcode::FormMap)) {
            if (op.Is(IfrOpcode::VarStore, IfrOpcode::VarStoreNameValue, IfrOpcode::VarStoreEfi))
                stores.AddVarStore(op);
            conditions.Visit(op);
            op = op.Next();
            continue;
        }
        const bool isMap = op.Is(IfrOpcode::FormMap);
        if (isMap && op.From(IfrField::kFormMapMethods).size() < kFormMapMethodSize) return EFI_INVALID_PARAMETER;
        if (gPageList.size() + forms.size() >= kNoPage) return EFI_OUT_OF_RESOURCES;

        ParsedForm& form = forms.emplace_back();
        form.page = {.hiiHandle = package.hiiHandle,
                     .formSetIndex = formSetIndex,
                     .formId = op.U16(IfrField::kFormId),
                     .title = GetTitleToken(op),
                     .controls = {}};
        if (isMap) ReadFormMapMethods(op, form.page);
        ParseFormBody(form, op, conditions.Outermost(), package, stores);
        op = op.AfterScope();
    }
    return EFI_SUCCESS;
}

// The first page of a form set that the build did not know takes the form set's title, and a place among the drivers.
void MakeEntryPage(PageRecord& page, IfrOp formSet) {
    const EFI_GUID guid = formSet.Guid(IfrField::kFormSetGuid);
    const bool isSystemFormSet = guid == kDriverHealthFormSetGuid || guid == kUserCredentialFormSetGuid;
    page.title = GetTitleToken(formSet);
    if (gFormRequest) {
        if (gFormRequest->formSet ? *gFormRequest->formSet == guid : isSystemFormSet) page.flags |= PageFlag::kTopLevel;
        return;
    }
    page.flags |= PageFlag::kTopLevel;
    if (isSystemFormSet) return;
    page.flags |= PageFlag::kDriverPage;
    page.parent = DriverPageParent();
}

void AddPages(std::vector<ParsedForm>& forms, IfrOp formSet) {
    std::vector<uint16_t> numbers;
    numbers.reserve(forms.size());
    for (const ParsedForm& form : forms) numbers.push_back(ClaimPage(form.page, form.controls.size()));

    const FormTree tree{formSet};
    const auto numberOf = [&](std::optional<size_t> position) -> uint16_t {
        return position && *position < numbers.size() ? numbers[*position] : 0;
    };
    for (size_t position = 0; position < forms.size(); ++position) {
        PageRecord& page = gPageList[numbers[position]];
        page.parent = numberOf(tree.ParentOf(position));
        if (position == 0 && !gSetupData.Describes(formSet.Guid(IfrField::kFormSetGuid))) MakeEntryPage(page, formSet);

        for (ControlRecord& control : forms[position].controls) {
            if (control.type == ControlType::PageLink) {
                control.destinationPage = numberOf(tree.PositionOf(control.ifr.U16(IfrField::kRefFormId)));
            }
            AddControlToPage(page, std::move(control));
        }
        if (page.controls.size() >= kControlLimit) ShowFatalError(Str::ControlLimitReached);
    }
    if (!numbers.empty()) AddRootEntry(gPageList[numbers.front()]);
}

}  // namespace

EFI_STATUS ParseFormSet(const FormPackage& package) {
    if (!package.IsWellFormed()) return EFI_INVALID_PARAMETER;
    const IfrOp formSet = package.FormSet();
    const EFI_GUID classGuid = formSet.Guid(IfrField::kFormSetClassGuid);
    if (classGuid != kPlatformSetupFormSetGuid && classGuid != kDriverHealthFormSetGuid) return EFI_ABORTED;

    const EFI_GUID guid = formSet.Guid(IfrField::kFormSetGuid);
    VarStoreBindings::AddImplicitSetupVariable(guid);
    std::vector<ParsedForm> forms;
    const EFI_STATUS status = ParseForms(package, forms);
    AddPages(forms, formSet);

    const bool unlisted = guid == kDriverHealthFormSetGuid && !gFormRequest && !gSetupData.Describes(guid);
    return unlisted && !EFI_ERROR(status) ? EFI_ABORTED : status;
}
