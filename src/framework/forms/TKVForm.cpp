#include "framework/forms/TKVForm.h"

#include "environment/FormTranslation.h"
#include "environment/TCodeConverter.h"
#include "environment/TKeelsonIni.h"
#include "environment/TKvLangController.h"
#include "platform/system/EncodingError.h"
#include "platform/ui/SharedIcons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// The converter of the client profile. A profile that cannot be decoded must not
// stop the form from being created: the converter then follows the system's code
// page, as with no profile, and the form's start reports the file (ReadClientProfile).
TCodeConverter* CreateConverter(QObject* owner)
{
    try {
        return new TCodeConverter(owner);
    } catch (const kv::EncodingError&) {
        const QString system = TKeelsonIni::SystemCodePageText();
        return new TCodeConverter(owner, kv::CodePageSettings::fromCodePages(system, system, QStringLiteral("936")));
    }
}

// The pixels of a glyph hashed line by line: a line's padding bytes are not set.
size_t pixelHash(const QImage& glyph)
{
    const size_t lineBytes = (size_t(glyph.width()) * size_t(glyph.depth()) + 7) / 8;
    size_t hash = 0;
    for (int y = 0; y < glyph.height(); ++y)
        hash = qHashBits(glyph.constScanLine(y), lineBytes, hash);
    return hash;
}

// The normal and disabled pictures of a glyph drawn for `ratio`. A form has many
// buttons with the same few glyphs, and every form of a session prepares them
// again: each pair is made once per glyph, resolution and palette, and shared.
std::pair<QPixmap, QPixmap> preparedGlyphPair(const QImage& glyph, qreal ratio)
{
    const QPalette palette;
    const QString key = QStringLiteral("kv-disabled-glyph:%1:%2x%3:%4:%5:%6:%7:%8")
                            .arg(pixelHash(glyph))
                            .arg(glyph.width())
                            .arg(glyph.height())
                            .arg(int(glyph.format()))
                            .arg(ratio)
                            .arg(palette.color(QPalette::Button).rgba())
                            .arg(palette.color(QPalette::Light).rgba())
                            .arg(palette.color(QPalette::Dark).rgba());
    const QString normalKey = key + QStringLiteral(":normal");
    const QString disabledKey = key + QStringLiteral(":disabled");
    std::pair<QPixmap, QPixmap> pair;
    if (QPixmapCache::find(normalKey, &pair.first) && QPixmapCache::find(disabledKey, &pair.second))
        return pair;
    const QImage both = TKVForm::MakeDisabledGlyph(glyph, glyph.pixelColor(0, glyph.height() - 1));
    pair.first = QPixmap::fromImage(both.copy(0, 0, glyph.width(), glyph.height()));
    pair.second = QPixmap::fromImage(both.copy(glyph.width(), 0, glyph.width(), glyph.height()));
    pair.first.setDevicePixelRatio(ratio);
    pair.second.setDevicePixelRatio(ratio);
    QPixmapCache::insert(normalKey, pair.first);
    QPixmapCache::insert(disabledKey, pair.second);
    return pair;
}

} // namespace

TKVForm::TKVForm(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(13);
    setFont(formFont);
    converter_ = CreateConverter(this);
    converter_->setObjectName(QStringLiteral("KvConverter"));
    langController_ = new TKvLangController(this);
    langController_->setObjectName(QStringLiteral("LangController"));
    QCoreApplication::instance()->installEventFilter(this);
}

bool TKVForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || destroying_)
        return false;
    // An open menu, the menu bar in keyboard mode and a popup (a drop-down list,
    // a calendar) spend their keys themselves: Esc closes them, not the form.
    if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(watched))
        return false;
    // A key is offered once, to the widget that has the focus, not again to each
    // parent it propagates to.
    QWidget* focused = QApplication::focusWidget();
    QWidget* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || (focused ? receiver != focused : receiver != this))
        return false;
    if (receiver != this && !isAncestorOf(receiver))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    const bool ended = RunHandler(QStringLiteral("FormKeyDown ")
                                      + QKeySequence(key->keyCombination()).toString(QKeySequence::PortableText),
                                  [&] { handled = FormKeyDown(key); });
    // A key whose handler failed has done what it could; the control does not get it too.
    return handled || !ended;
}

TKVForm::~TKVForm() = default;

void TKVForm::FormCreate()
{
    converted_ = false;
    autoTranslate_ = true;
    const bool english = converter_->CodePage() == QLatin1String("437");
    for (QObject* component : findChildren<QObject*>()) {
        if (english) {
            if (auto* widget = qobject_cast<QWidget*>(component)) {
                QFont font = widget->font();
                font.setFamily(QStringLiteral("Tahoma"));
                widget->setFont(font);
            }
        }
        PrepareComponent(component);
    }
}

// Input-method names do not exist here; fonts follow the English code page and
// button glyphs get their disabled image, at each resolution the glyph was drawn
// for (normal and double, so buttons stay sharp at 200% scale).
void TKVForm::PrepareComponent(QObject* component)
{
    auto* button = qobject_cast<QAbstractButton*>(component);
    if (!button || button->icon().isNull())
        return;
    const QIcon original = button->icon();
    const QSize logicalSize = button->iconSize();
    // An icon's cache key never names other pictures, so an icon shared by the
    // forms of a session (SharedIcons) is prepared once for its size and palette.
    const QPalette palette;
    const QString key = QStringLiteral("prepared-glyph:%1:%2x%3:%4:%5:%6")
                            .arg(original.cacheKey())
                            .arg(logicalSize.width())
                            .arg(logicalSize.height())
                            .arg(palette.color(QPalette::Button).rgba())
                            .arg(palette.color(QPalette::Light).rgba())
                            .arg(palette.color(QPalette::Dark).rgba());
    const QIcon prepared = kv::SharedIcons::icon(key, [&original, logicalSize] {
        QIcon made;
        for (const qreal ratio : {1.0, 2.0}) {
            QImage glyph = original.pixmap(logicalSize, ratio).toImage();
            // A glyph not drawn for this resolution is left to the toolkit to scale.
            if (glyph.isNull() || glyph.size() != logicalSize * ratio)
                continue;
            glyph.setDevicePixelRatio(1.0);
            const auto [normal, disabled] = preparedGlyphPair(glyph, ratio);
            made.addPixmap(normal);
            made.addPixmap(disabled, QIcon::Disabled);
        }
        return made;
    });
    if (!prepared.isNull())
        button->setIcon(prepared);
}

void TKVForm::Free()
{
    if (destroying_)
        return;
    destroying_ = true;
    FormDestroy();
    if (OnDestroy)
        OnDestroy(this);
    // Hidden while the whole form still exists: the focus leaves its controls now,
    // not from within the toolkit's destructor after the form's own parts are gone.
    hide();
    delete this;
}

int TKVForm::ShowModal()
{
    modalResult_ = 0;
    setWindowModality(Qt::ApplicationModal);
    QPointer<TKVForm> guard(this);
    QEventLoop loop;
    inModalLoop_ = true;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    while (guard && isVisible() && modalResult_ == 0)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (!guard)
        return 2;   // freed while modal: treat as cancelled
    inModalLoop_ = false;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);
    return modalResult_ == 0 ? 2 : modalResult_;
}

void TKVForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != 0 && inModalLoop_)
        close();
}

void TKVForm::ConvertFormOnce()
{
    if (converted_)
        return;
    converter_->ConvertForm(this);
    converted_ = true;
}

// Each class of the chain, most basic first, up to the toolkit's own form class.
void TKVForm::TranslateObject(QObject* object)
{
    kv::TranslateByClassChain(object, *langController_);
}

// A data module's chain stops before the form root as well.
void TKVForm::TranslateDataModule(QObject* dataModule)
{
    kv::TranslateByClassChain(dataModule, *langController_, QStringLiteral("TKVForm"));
}

QString TKVForm::GetLangText(const QString& section, const QString& key, const QString& defaultText,
                             bool convert) const
{
    return kv::GetLangText(section, key, defaultText, convert, converter_);
}

void TKVForm::FormShow()
{
    if (autoTranslate_)
        TranslateObject(this);
}

void TKVForm::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
}

void TKVForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    if (OnShow)
        OnShow(this);
}

void TKVForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || destroying_)
        return;
    FormHide();
    if (OnHide)
        OnHide(this);
}

void TKVForm::closeEvent(QCloseEvent* event)
{
    TCloseAction action = caHide;
    FormClose(action);
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case caNone:
        event->ignore();
        return;
    case caHide:
        event->accept();
        return;
    case caMinimize:
        event->ignore();
        showMinimized();
        return;
    case caFree:
        event->accept();
        // Freed once control is back in the event loop, never inside the caller.
        QTimer::singleShot(0, this, [this] { RunHandler(QStringLiteral("Free"), [this] { Free(); }); });
        return;
    }
}

QImage TKVForm::MakeDisabledGlyph(const QImage& glyph, QColor transparent)
{
    // A glyph with an alpha channel is transparent where it is see-through; the
    // classic glyph is transparent where it has the transparent colour.
    const bool alphaKeyed = glyph.hasAlphaChannel() && transparent.alpha() == 0;
    const QImage source = glyph.convertToFormat(alphaKeyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();
    const QRgb clear = transparent.rgb() | 0xff000000u;
    auto isClear = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        if (alphaKeyed)
            return qAlpha(source.pixel(x, y)) == 0;
        return (source.pixel(x, y) | 0xff000000u) == clear;
    };

    // Step 1 and 2: the dark pixels of the glyph, outlines of light shapes included.
    QImage mask(width, height, QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (isClear(x, y))
                continue;
            const QRgb pixel = source.pixel(x, y);
            bool dark = qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 384;
            if (!dark)
                dark = isClear(x, y - 1) || isClear(x, y + 1) || isClear(x - 1, y) || isClear(x + 1, y);
            if (dark)
                mask.setPixel(x, y, 1);
        }
    }

    // Step 3: embossed in the button colours, highlight one pixel down and right;
    // an alpha glyph keeps its see-through background instead of the button face.
    const QPalette palette;
    QImage disabled(width, height, alphaKeyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    disabled.fill(alphaKeyed ? QColor(Qt::transparent) : palette.color(QPalette::Button));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask.pixelIndex(x, y) && x + 1 < width && y + 1 < height)
                disabled.setPixelColor(x + 1, y + 1, palette.color(QPalette::Light));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask.pixelIndex(x, y))
                disabled.setPixelColor(x, y, palette.color(QPalette::Dark));

    // Step 4: source at x 0, disabled image at x = width.
    QImage result(width * 2, height, alphaKeyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    result.fill(alphaKeyed ? QColor(Qt::transparent) : QColor::fromRgb(clear));
    QPainter painter(&result);
    painter.drawImage(0, 0, source);
    painter.drawImage(width, 0, disabled);
    return result;
}

void TKVForm::PackToolBar(QWidget* toolBar)
{
    if (!toolBar)
        return;
    QList<QAbstractButton*> buttons = toolBar->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const QAbstractButton* left, const QAbstractButton* right) { return left->x() < right->x(); });
    int left = buttons.isEmpty() ? 0 : buttons.first()->x();
    for (QAbstractButton* button : buttons) {
        if (button->isHidden())
            continue;
        button->move(left, button->y());
        left += button->width();
    }
}
