// Language files as they come from disk: any bytes, read from a file, decoded as
// UTF-8 or by the encoding their XML declaration names, parsed, and applied to a
// small form of the kinds the reader knows (a form, a button, combo boxes, a
// memo, a list view, a tree view). A file either translates or raises
// LanguageControllerError; nothing else may happen.
#include "environment/LanguageControllerError.h"
#include "environment/TKvLangController.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstddef>
#include <cstdint>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_language_file";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

template <typename Widget>
Widget* child(QWidget& form, const char* name)
{
    auto* widget = new Widget(&form);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    // Through a file, as the controller reads a language file from disk.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("TfrmFuzz.Lng"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QWidget form;
    form.setObjectName(QStringLiteral("frmFuzz"));
    child<QPushButton>(form, "btnOK")->setText(QStringLiteral("OK"));
    auto* combo = child<QComboBox>(form, "cboKind");
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    child<QPlainTextEdit>(form, "Me")->setPlainText(QStringLiteral("one\ntwo"));
    child<QListWidget>(form, "lvItems")->addItems({QStringLiteral("x"), QStringLiteral("y")});
    auto* tree = child<QTreeWidget>(form, "tvNodes");
    new QTreeWidgetItem(tree, {QStringLiteral("root")});
    try {
        TKvLangController controller(&form);
        controller.SetExcludeControls({QStringLiteral("Me")});
        controller.SetFileName(path);
        controller.SetActive(true);
        controller.Translate(&form);
    } catch (const LanguageControllerError&) {
    }
    return 0;
}
