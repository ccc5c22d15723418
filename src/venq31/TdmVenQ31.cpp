/*
 * Builds the supplier inquiry's data module. The constructor points the connection at the main
 * server and provider, marks MA045 as a Y/N check box and adds the main data set's persistent
 * fields from a fixed table. Fields with an empty label stay hidden. The two trading-date fields
 * get the date text handlers at once, but their edit mask only in StartUp, once the company's date
 * style is known.
 */
#include "venq31/TdmVenQ31.h"

#include "platform/dataset/TSocketConnection.h"

namespace {

// One persistent field: its name, its label, its display width in characters and the size passed
// to AddField. The type defaults to String.
struct MainField {
    const char* name;
    const char* label;      // empty: hidden
    int displayWidth;
    int size;
    kv::FieldType type = kv::FieldType::String;
};

// The supplier master as the head shows it, in field order.
const MainField mainFields[] = {
    {"MA001", "委外供应商", 10, 10},
    {"MA002", "简称", 10, 10},
    {"MA012", "负责人", 30, 30},
    {"MA013", "联系人", 30, 30},
    {"MA021", "交易币种", 8, 4},
    {"MA022", "初次交易", 10, 8},
    {"MA023", "最近交易", 11, 8},
    {"MA031", "ABC等级", 8, 1},
    {"MA032", "交货评级", 8, 1},
    {"MA033", "质量评级", 8, 1},
    {"MA045", "允许分批交货", 1, 1},
    {"MA055", "付款条件", 6, 6},
    {"NA003", "条件名称", 30, 30},
    {"MA026", "价格说明", 16, 16},
    {"MA034", "结账日期:验收后", 15, 1},
    {"MA035", "个月逢", 6, 2},
    {"COMPANY", "", 10, 10},
    {"CREATOR", "", 10, 10},
    {"USR_GROUP", "", 10, 10},
    {"CREATE_DATE", "", 8, 8},
    {"MODIFIER", "", 10, 10},
    {"MODI_DATE", "", 8, 8},
    {"FLAG", "", 0, 0, kv::FieldType::Float},
};

} // namespace

TdmVenQ31::TdmVenQ31(QObject* owner)
    : TdmKvQuery(owner)
{
    MIDAS()->SetServerName(QLatin1String(MainServerProgId));
    cdsMain()->SetProviderName(QStringLiteral("pvdMain"));
    cdsMain()->ControlType = {QStringLiteral("MA045;CheckBox;Y;N")};
    AddMainFields();
}

TdmVenQ31::~TdmVenQ31() = default;

void TdmVenQ31::AddMainFields()
{
    for (const MainField& definition : mainFields) {
        // Fields are added in table order, so the table's order is the data set's field order.
        TField* field = cdsMain()->AddField(QString::fromLatin1(definition.name), definition.type, definition.size);
        const QString label = QString::fromUtf8(definition.label);
        if (label.isEmpty()) {
            field->SetVisible(false);
            continue;
        }
        field->SetDisplayLabel(label);
        field->SetDisplayWidth(definition.displayWidth);
    }
    // Both handlers are bound by name, so the two dates are shown and typed in the company's date
    // style.
    for (TField* field : DateFields()) {
        TextFormats().Bind(*field, QStringLiteral("DateFieldGetText"));
        TextFormats().Bind(*field, QStringLiteral("DateFieldSetText"));
    }
}

QList<TField*> TdmVenQ31::DateFields() const
{
    return {cdsMain()->FieldByName(QStringLiteral("MA022")), cdsMain()->FieldByName(QStringLiteral("MA023"))};
}

// The date style is known once the form has copied the company's settings in.
void TdmVenQ31::StartUp()
{
    TdmKvQuery::StartUp();
    for (TField* field : DateFields())
        field->SetEditMask(TextFormats().DateFieldEditMask());
}
