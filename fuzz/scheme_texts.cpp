// The texts a query scheme and the saved layouts hand to a query form: the
// result labels (parsed and applied to a result data set), the footer map, the
// body-control entries, the condition map and link map (built against a small
// form with the control kinds the builder reads) and the grid view file (loaded
// from disk into a data set). None of them may raise for any text. The first
// byte picks the date style; the rest is the text, used by every reader.
#include "conditions/ConditionMapBuilder.h"
#include "conditions/TSelectPanel.h"
#include "framework/rules/BodyControlEntry.h"
#include "framework/rules/FooterMap.h"
#include "framework/rules/GridViewFile.h"
#include "framework/rules/LinkCondition.h"
#include "framework/rules/ResultLabels.h"
#include "platform/dataset/TClientDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_scheme_texts";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

// A condition page with one control of each kind the builder reads.
struct ConditionPage {
    ConditionPage()
    {
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("edMA001"));
        edit->setText(QStringLiteral("S0'01"));
        auto* check = new QCheckBox(&form);
        check->setObjectName(QStringLiteral("chkMA011"));
        check->setChecked(true);
        auto* combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("cboTA079"));
        combo->addItems({QStringLiteral("All"), QStringLiteral("甲"), QStringLiteral("乙")});
        combo->setCurrentIndex(2);
        auto* panel = new TSelectPanel(&form);
        panel->setObjectName(QStringLiteral("spDate"));
    }
    QWidget form;
};

std::unique_ptr<TClientDataSet> resultDataSet()
{
    auto dataSet = std::make_unique<TClientDataSet>();
    dataSet->setObjectName(QStringLiteral("cdsBody"));
    for (const char* field : {"TH001", "TH002", "TH003", "TH004"})
        dataSet->AddField(QLatin1String(field), kv::FieldType::String, 12);
    dataSet->AddField(QStringLiteral("TH005"), kv::FieldType::Float);
    dataSet->CreateDataSet();
    dataSet->Append();
    const char* const values[] = {"20240105", "202401", "2024", "Y"};
    for (int field = 0; field < 4; ++field)
        dataSet->Fields().at(field)->SetAsString(QLatin1String(values[field]));
    dataSet->FieldByName(QStringLiteral("TH005"))->SetAsFloat(3725);
    dataSet->Post();
    return dataSet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    application();
    static QTemporaryDir folder;
    static ConditionPage page;
    kv::DateTextSettings settings;
    settings.kind = data[0] % 6;
    settings.separator = data[0] & 0x80 ? QStringLiteral("/") : QString();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(bytes);

    auto result = resultDataSet();
    kv::applyResultLabels(*result, kv::parseResultLabels(text), settings);
    for (TField* field : result->Fields())
        (void)field->DisplayText();
    (void)kv::resultYearText(text, settings);
    (void)kv::resultYearMonthText(text, settings);

    (void)kv::parseFooterMap(text);
    (void)kv::BodyControlEntry::parse(text).controlTypeEntry();

    const kv::ConditionMapBuilder builder;
    kv::PageConditionInput input;
    input.conditionMap = text;
    input.dateControls = {QStringLiteral("edMA001"), QStringLiteral("spDate")};
    input.dateSettings = settings;
    (void)builder.BuildCondition(page.form, input);
    (void)kv::buildLinkCondition(text, *result);

    // The saved layout file of the user, as it is on disk.
    const kv::GridViewFile views(folder.path() + QLatin1Char('/'), QStringLiteral("DS"), QStringLiteral("VENQ31"));
    QDir().mkpath(QFileInfo(views.UserFilePath()).absolutePath());
    QFile file(views.UserFilePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
        file.close();
        views.Load({result.get()});
    }
    return 0;
}
