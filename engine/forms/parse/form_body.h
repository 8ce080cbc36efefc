// Turning the statements of one form into control records.
#pragma once

#include "engine/forms/parse/form_package.h"
#include "engine/forms/parse/var_stores.h"

// A page before it has a place in the page list. Links do not have their destination yet.
struct ParsedForm {
    PageRecord page;
    std::vector<ControlRecord> controls;
};

// `outerCondition` is the condition that encloses the whole form, if any.
void ParseFormBody(ParsedForm& parsed, IfrOp form, IfrOp outerCondition, const FormPackage& package,
                   VarStoreBindings& stores);

// Follows the scopes of a walk over IFR, in order to know the outermost condition that is open.
class ConditionTracker {
public:
    void Visit(IfrOp op);
    IfrOp Outermost() const { return outermost_; }

private:
    IfrOp outermost_;
    size_t depth_ = 0;  // Scopes open since the outermost condition, its own included.
};
