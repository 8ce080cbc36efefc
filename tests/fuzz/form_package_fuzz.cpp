// The opcodes of a form: parsed, then every condition, option list and default evaluated.
#include "engine/forms/conditions.h"
#include "engine/forms/expression/expression.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/options.h"
#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/form_set_parser.h"
#include "engine/forms/parse/links.h"
#include "engine/hii_strings.h"
#include "engine/values/control_values.h"
#include "tests/engine/ifr_builder.h"
#include "tests/platform/platform.h"

namespace {

// Parses the input twice over, as a setup data blob and as the body of a form, and then exercises
// the controls of the pages that result. Services and strings are prepared once, while the merged
// tables are freed at the start of each run. References are resolved and the variable cache loaded
// after the parsing and before a control is evaluated.
constexpr EFI_GUID kGuid = {1};

EFI_HII_HANDLE Prepare() {
    platform::PowerOn();
    LocateHiiServices();
    gSetupData.pages.resize(1);
    gSetupData.formSets.resize(1);
    gSetupData.variables.resize(55, {.flags = VariableFlag::kCacheOnly | VariableFlag::kNeverWritten});
    return platform::AddPackages({platform::StringPackage("en-US", {u"a,b", u"0x1F", u"true", u"", u"az"})});
}

void Exercise(const ControlRecord& control) {
    EvaluateControlCondition(control);
    EvaluateDefaultExpression(control);
    EvaluateMapExpression(control.ifr.Next(), control);
    GetOptionList(control);
    FindSpecialCondition(control);
    WriteControlValue(control, control.standardDefault);
    // The two edits below change the record they are given, so they get a copy and the page's own
    // control stays as parsed.
    ControlRecord copy = control;
    SetPromptToken(copy, 1);
    ReplaceOptions(copy, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const EFI_HII_HANDLE handle = Prepare();
    FreeMergedTables();
    const Bytes input(data, data + size);
    ParseSetupDataBlob(input);

    // Cut to whole opcodes, or nearly every input would end at the check of the lengths.
    size_t whole = 0;
    // Opcodes of 2 and 6 bytes followed by one stray byte give 8 of the 9 bytes.
    for (const IfrOp op : IfrOp(input).Onward()) whole += op.Length();
    // The uncut input is parsed too, so that the check of the lengths is still reached.
    for (const Bytes& body : {input, Bytes(data, data + whole)}) {
        const Bytes formSet = ifr::FormSet(kGuid, ifr::VarStore(kGuid, "S", 8), ifr::Form(1, body));
        ParseFormSet({handle, std::make_shared<Bytes>(platform::Package(EFI_HII_PACKAGE_FORMS, formSet))});
    }
    ResolveRefTargets();
    LoadVariableCache();
    for (const PageRecord& page : gPageList) {
        for (const ControlRecord* control : page.controls) Exercise(*control);
    }
    return 0;
}
