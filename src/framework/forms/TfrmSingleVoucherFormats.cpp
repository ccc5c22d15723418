// The voucher formats of the print menus: the report's formats from "WARRANT",
// one radio item each, and this machine's default format among them.
#include "framework/forms/TfrmSingle.h"

#include "environment/TCodeConverter.h"
#include "environment/TUserDefIni.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/data/TextHelpers.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

constexpr const char* NoFormat = "<无格式>";

QStringList formatNames(TBrokers& brokers, const QString& reportSetting)
{
    const QString sql = QStringLiteral("select NT001,NT002 from WARRANT where UPPER(NT001) like ")
                        + kv::sqlQuoted(QLatin1Char('%') + reportSetting.toUpper() + QLatin1Char('%'))
                        + QStringLiteral(" order by NT002");
    // Both columns are asked for: the menu shows NT001 and NT002 only orders it.
    const kv::Variant rows = brokers.CallCounter(
        QStringLiteral("SimpleSql"), kv::Variant::arrayOf({sql, QStringLiteral("NT001,NT002"), brokers.DBName,
                                                           QStringLiteral("N")}));
    QStringList names;
    if (!rows.isArray() || rows.dimensionCount() != 2)
        return names;
    for (int row = rows.lowBound(1); row <= rows.highBound(1); ++row)
        names << rows.at(row, rows.lowBound(2)).toString().trimmed();
    return names;
}

QList<QAction*> formatItems(const QMenu& menu)
{
    QList<QAction*> items;
    for (QAction* action : menu.actions())
        if (action->isCheckable())
            items << action;
    return items;
}

} // namespace

void TfrmSingle::FillVoucherFormats(QMenu* menu, bool rebuild)
{
    if (!menu || !Brokers())
        return;
    if (menu->isEmpty() || rebuild) {
        menu->clear();
        QStringList names;
        try {
            names = formatNames(*Brokers(), ReportSetting());
        } catch (const std::exception&) {
            // Without the formats table the menu says there is no format.
        }
        auto* group = new QActionGroup(menu);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (const QString& name : names) {
            QAction* item = menu->addAction(KvConverter() ? KvConverter()->ToDisplayText(name) : name);
            item->setCheckable(true);
            item->setActionGroup(group);
            ConnectHandler(item, &QAction::triggered, QStringLiteral("MenuItemVoucherFormat"),
                           [this, item] { MenuItemVoucherFormatClick(item); });
        }
        if (names.isEmpty())
            menu->addAction(QString::fromUtf8(NoFormat))->setEnabled(false);
    }
    TickDefaultFormat(*menu);
}

void TfrmSingle::TickDefaultFormat(QMenu& menu)
{
    const QString stored = TUserDefIni(ClientFolder()).GetDefault(ReportSetting().toUpper(), PrintKeyValue());
    for (QAction* item : formatItems(menu))
        item->setChecked(item->text() == stored);
}

void TfrmSingle::MenuItemVoucherFormatClick(QAction* item)
{
    if (!item || !Brokers())
        return;
    // The triggered item has already flipped; what the user saw is the other state.
    const bool wasDefault = !item->isChecked();
    item->setChecked(wasDefault);
    const QString question =
        wasDefault ? GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sCancelDefaultFormat"),
                                 QStringLiteral("是否要取消本机默认格式?"))
                   : GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sSetDefaultFormat"),
                                 QStringLiteral("将格式[%s]设为本机默认格式?"))
                         .replace(QStringLiteral("%s"), item->text());
    if (Brokers()->ShowMessageByCode(QStringLiteral("W"), QStringLiteral("100079"), kv::DialogButton::OK, false,
                                     {question})
        != kv::DialogButton::OK)
        return;
    const QString program = ReportSetting().toUpper();
    bool stored = false;
    try {
        TUserDefIni defaults(ClientFolder());
        stored = wasDefault ? defaults.ClearDefault(program, PrintKeyValue())
                            : defaults.SetDefault(program, PrintKeyValue(), item->text());
    } catch (const std::exception&) {
        stored = false;
    }
    if (!stored) {
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), kv::DialogButton::OK, false,
                                     {GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sUpdError"),
                                                  QStringLiteral("更新失败!"))});
        return;
    }
    if (wasDefault) {
        item->setChecked(false);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(item->parent()))
        for (QAction* other : formatItems(*menu))
            other->setChecked(other == item);
}
