/*
 * Wraps the head data set's AfterOpen handler and the OnChange handler of each related field, so
 * every change calls the recompute step before the handler the field had. Recompute shares one
 * UserFieldPass, through pass_, across the nested changes that its own writes cause. running_
 * stops a definition from running inside itself. RestoreHandlers undoes the wrapping wherever this
 * instance's wrapper is still the outermost layer.
 */
#include "framework/data/UserFieldHooks.h"

#include "platform/dataset/TField.h"

#include <QScopeGuard>
#include <optional>

// The handler a related field gets: the recompute step, then the field's own.
struct UserFieldHooks::RelatedFieldChange {
    UserFieldHooks* owner;
    TField::FieldNotifyEvent previous;
    void operator()(TField& field) const
    {
        owner->recompute_(field);
        if (previous)
            previous(field);
    }
};

// The head's after-open handler: its own, then the new fields are hooked.
struct UserFieldHooks::HeadReopened {
    UserFieldHooks* owner;
    TClientDataSet::DataSetNotifyEvent previous;
    void operator()(TClientDataSet& dataSet) const
    {
        if (previous)
            previous(dataSet);
        owner->HookRelatedFields();
    }
};

UserFieldHooks::UserFieldHooks(TClientDataSet& head, std::unique_ptr<TUDFFields> definitions, RecomputeStep recompute)
    : head_(&head)
    , definitions_(std::move(definitions))
    , recompute_(std::move(recompute))
{
    // The previous AfterOpen is moved into the wrapper, which calls it first and then hooks the
    // fields the reopened data set made.
    TClientDataSet::DataSetNotifyEvent previous = std::move(head.AfterOpen);
    head.AfterOpen = HeadReopened{this, std::move(previous)};
    HookRelatedFields();
}

UserFieldHooks::~UserFieldHooks()
{
    RestoreHandlers();
}

void UserFieldHooks::HookRelatedFields()
{
    if (!head_)
        return;
    for (const TUDFField& definition : definitions_->Items) {
        for (const TUDFRelatedField& related : definition.RelatedFields.Items) {
            TField* field = head_->FindField(related.FieldName);
            if (!field)
                continue;
            // A field this instance already wraps is skipped, whether it was hooked in an earlier
            // open or is listed by several definitions, so the recompute step runs once per
            // change.
            const RelatedFieldChange* hooked = field->OnChange.target<RelatedFieldChange>();
            if (hooked && hooked->owner == this)
                continue;
            TField::FieldNotifyEvent previous = std::move(field->OnChange);
            field->OnChange = RelatedFieldChange{this, std::move(previous)};
        }
    }
}

void UserFieldHooks::RestoreHandlers()
{
    if (!head_)
        return;
    // A handler is put back only where this instance's wrapper is the outermost layer; a wrapper
    // installed later by other code is left in place.
    for (TField* field : head_->Fields())
        if (RelatedFieldChange* hooked = field->OnChange.target<RelatedFieldChange>(); hooked && hooked->owner == this)
        {
            TField::FieldNotifyEvent previous = std::move(hooked->previous);
            field->OnChange = std::move(previous);
        }
    if (HeadReopened* reopened = head_->AfterOpen.target<HeadReopened>(); reopened && reopened->owner == this) {
        TClientDataSet::DataSetNotifyEvent previous = std::move(reopened->previous);
        head_->AfterOpen = std::move(previous);
    }
}

void UserFieldHooks::Recompute(TBrokers& brokers, const UserFieldPass::TextSource& text, TField& changed,
                               const kv::NameValueList* extraValues)
{
    if (!head_ || changed.DataSet() != head_)
        return;
    // The outermost change owns the pass; changes it causes join it.
    std::optional<UserFieldPass> ownPass;
    // Only the outermost call creates the pass, and the guard clears pass_ only in that call.
    // Nested calls caused by target writes therefore reuse the pass and its one-message rule.
    if (!pass_)
        pass_ = &ownPass.emplace(brokers, text);
    const auto endPass = qScopeGuard([&] {
        if (ownPass)
            pass_ = nullptr;
    });
    for (const TUDFField& definition : definitions_->Items) {
        // Example: A's target is related to B, and B's target is related to A. Changing a field of
        // A runs A, whose write runs B, whose write would run A again but finds it in running_ and
        // skips it.
        if (!definition.RelatedFields.FindByField(changed) || running_.contains(&definition))
            continue;
        running_.insert(&definition);
        const auto done = qScopeGuard([&] { running_.remove(&definition); });
        pass_->Apply(definition, *head_, extraValues);
    }
}
