// Whole-form conversion goes on past a component it cannot convert and logs the
// failures once; components the query form excludes keep their own font.
#include "support/ProfileInstallation.h"
#include "environment/TCodeConverter.h"
#include "platform/ui/PropertyAccess.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A label that refuses every new caption, as a control whose text cannot be set would.
class RefusingLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE SetCaption)

public:
    using QLabel::QLabel;
    // Every write of Caption through the property system reaches this setter and throws.
    void SetCaption(const QString&) { throw std::runtime_error("caption refused"); }
};

template <typename Widget>
Widget* add(QWidget* parent, const char* name, const char* text)
{
    auto* widget = new Widget(QString::fromUtf8(text), parent);
    widget->setObjectName(name);
    return widget;
}

// The log is read from the client folder's Log directory under today's date; a missing file gives
// an empty string, which fails the line count below.
QString logOf(const kvtest::ProfileInstallation& installation, const QString& source)
{
    QFile file(installation.clientFolder() + "/Log/Alert_" + source + "_"
               + QDate::currentDate().toString("yyyyMMdd") + ".log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ConverterFormFailures, TheWalkGoesOnAndTheFailuresAreLoggedOnce)
{
    kvtest::ProfileInstallation installation;
    QWidget form;
    form.setObjectName("frmSample");
    auto* first = add<QLabel>(&form, "lblFirst", "供应商");
    add<RefusingLabel>(&form, "lblBroken1", "查询");
    add<RefusingLabel>(&form, "lblBroken2", "查询");
    auto* last = add<QLabel>(&form, "lblLast", "结果");
    // As in the converter form tests, a 936 system with a 950 interface converts the form's texts.
    TCodeConverter converter(&form, kv::CodePageSettings::fromCodePages("936", "950", "936"));

    // The two refusing labels sit between two good ones, so converting the last label proves the
    // walk went past the failures.
    ASSERT_NO_THROW(converter.ConvertForm(&form));
    EXPECT_EQ(first->text(), "供應商");
    EXPECT_EQ(last->text(), "結果");
    const QString log = logOf(installation, "libstrs");
    // Exactly one line for two failures: the count and only the first failing component with its
    // error.
    EXPECT_EQ(log.count('\n'), 1) << log.toStdString();
    EXPECT_TRUE(log.trimmed().endsWith(
        "ConvertForm frmSample: 2 component(s) left unconverted; the first, lblBroken1: caption refused"))
        << log.toStdString();
}

TEST(ConverterFormFailures, ExcludedComponentsKeepTheirOwnFont)
{
    QWidget form;
    form.setObjectName("frmQuery");
    auto* code = add<QLineEdit>(&form, "edCode", "简体");
    auto* supplier = add<QLabel>(&form, "lblSupplier", "供应商");
    auto* unlisted = add<QLabel>(&form, "lblUnlisted", "备注");
    for (QWidget* widget : {static_cast<QWidget*>(code), static_cast<QWidget*>(supplier)})
        ASSERT_EQ(kv::PropertyAccess::getProperty(widget, "ParentFont"), QVariant(true));
    TCodeConverter converter(&form, kv::CodePageSettings::fromCodePages("936", "950", "936"));
    converter.ConvertQbeForm(&form, kv::Variant::arrayOf({"edCode", kv::Variant::arrayOf({"lblSupplier", "Font"})}),
                             false);
    // A bare name and a name listed with Font both stop following the form's font.
    EXPECT_EQ(kv::PropertyAccess::getProperty(code, "ParentFont"), QVariant(false));
    EXPECT_EQ(kv::PropertyAccess::getProperty(supplier, "ParentFont"), QVariant(false));
    EXPECT_EQ(supplier->text(), "供應商");

    // A later font of the form does not reach them.
    const QString codeFamily = code->font().family();
    const QString supplierFamily = supplier->font().family();
    QFont formFont = form.font();
    formFont.setFamily("Noto Sans Mono");
    // Changing the form's font after conversion would reach any child that still took its parent's
    // font.
    form.setFont(formFont);
    EXPECT_EQ(code->font().family(), codeFamily);
    EXPECT_EQ(supplier->font().family(), supplierFamily);
    // A component not named in the list is converted as usual.
    EXPECT_EQ(unlisted->text(), "備註");
}

} // namespace

#include "ConverterFormFailureTest.moc"
