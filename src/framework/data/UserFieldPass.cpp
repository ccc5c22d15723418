/*
 * Evaluates one computed-field definition against a record and writes the answer into the target
 * field, reporting at most one failure per pass.
 */
#include "framework/data/UserFieldPass.h"

#include "framework/data/MessageFormat.h"
#include "framework/data/NameValueList.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TUDFFields.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

void UserFieldPass::Apply(const TUDFField& definition, TClientDataSet& record, const kv::NameValueList* extraValues)
{
    QStringList values;
    for (const TUDFRelatedField& related : definition.RelatedFields.Items) {
        const TField* field = record.FindField(related.FieldName);
        // Values follow the order of the related list. A name with no field takes its text from
        // extraValues, or the empty text when no list is given.
        values << (field ? field->AsString() : extraValues ? extraValues->value(related.FieldName) : QString());
    }
    TField* target = record.FindField(definition.FieldName);
    // When the target is missing, the message still gets a label: the definition's field name.
    const QString label = target ? target->DisplayLabel() : definition.FieldName;
    std::optional<QString> answer;
    try {
        answer = TUDFFields::Evaluate(brokers_, definition, values);
    } catch (const std::exception& error) {
        ReportOnce("sUDFCalcError", "自定义栏位(%s)计算失败：%s", label, QString::fromUtf8(error.what()));
        return;
    }
    if (!answer || !target)
        return;
    try {
        target->SetText(*answer);
    } catch (const std::exception&) {
        ReportOnce("sUDFError", "自定义栏位(%s)赋值错误，可能是类型不匹配！！", label);
    }
}

void UserFieldPass::ReportOnce(const char* key, const char* defaultText, const QString& label, const QString& reason)
{
    // The flag is set before the message is built, so every later call in the same pass returns
    // here.
    if (reported_)
        return;
    reported_ = true;
    const QString section = QStringLiteral("TfrmSingle");
    // An empty text source falls back to the default text. The reason is added as a second
    // argument only when it is not empty.
    const QString pattern = text_ ? text_(section, QString::fromLatin1(key), QString::fromUtf8(defaultText))
                                  : QString::fromUtf8(defaultText);
    QVariantList arguments{label};
    if (!reason.isEmpty())
        arguments << reason;
    brokers_.ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), kv::DialogButton::OK, false,
                               {kv::formatMessage(pattern, arguments)});
}
