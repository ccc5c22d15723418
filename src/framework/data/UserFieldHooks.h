// UserFieldHooks: keeps the computed fields of a head data set in step with the
// fields they depend on. Every field of the head that a definition lists as
// related gets a change handler that first runs `recompute` (the form's step,
// normally Recompute below) and then the handler the field had before. Fields
// the data set makes anew when it opens again (a new query) are hooked again
// after the open.
//
// Recompute evaluates, in the server's order, every definition that lists the
// changed field, and writes the answers (UserFieldPass). A target that is itself
// related to further definitions recomputes those within the same pass, so the
// user sees at most one message per change; a definition already being
// computed in that pass is not computed again, so definitions that depend on
// each other end.
//
// Owned by the form; it must be destroyed before the head data set and while
// the head's fields still stand (a form member, freed before the form's
// children). The destructor gives every field and the data set their own
// handlers back. Single-threaded, like the data set.
#pragma once

#include "framework/data/TUDFFields.h"
#include "framework/data/UserFieldPass.h"
#include "platform/dataset/TClientDataSet.h"

#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class TBrokers;
class TField;

namespace kv {
class NameValueList;
}

class UserFieldHooks {
public:
    using RecomputeStep = std::function<void(TField& changed)>;

    UserFieldHooks(TClientDataSet& head, std::unique_ptr<TUDFFields> definitions, RecomputeStep recompute);
    ~UserFieldHooks();
    UserFieldHooks(const UserFieldHooks&) = delete;
    UserFieldHooks& operator=(const UserFieldHooks&) = delete;

    const TUDFFields& Definitions() const { return *definitions_; }
    // Related names without a field in the head take their value from
    // `extraValues` when given, else the empty text.
    void Recompute(TBrokers& brokers, const UserFieldPass::TextSource& text, TField& changed,
                   const kv::NameValueList* extraValues = nullptr);

private:
    struct RelatedFieldChange;
    struct HeadReopened;

    void HookRelatedFields();
    void RestoreHandlers();

    QPointer<TClientDataSet> head_;
    std::unique_ptr<TUDFFields> definitions_;
    RecomputeStep recompute_;
    UserFieldPass* pass_ = nullptr;            // the running pass, while one runs
    QSet<const TUDFField*> running_;
};
