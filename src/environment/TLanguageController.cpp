/*
 * Holds the source of a language document (XML lines or a file name), the parsed document and the
 * reader built on it. Setters change the source and deactivate, and open and close replace the
 * document and reader together. Between BeginLoading and EndLoading, setters only store values and
 * SetActive only remembers the request, which EndLoading then carries out.
 */
#include "environment/TLanguageController.h"

#include "environment/LanguageDocument.h"

TLanguageController::TLanguageController(QObject* owner) : QObject(owner) {}

TLanguageController::~TLanguageController() = default;

void TLanguageController::SetXML(const QStringList& lines)
{
    if (lines == xml_)
        return;
    xml_ = lines;
    // During loading the file name is kept, so both sources may be set together and the XML wins
    // at open.
    if (loading_)
        return;
    fileName_.clear();
    SetActive(false);
}

void TLanguageController::SetFileName(const QString& fileName)
{
    if (fileName == fileName_)
        return;
    fileName_ = fileName;
    if (loading_)
        return;
    xml_.clear();
    SetActive(false);
}

void TLanguageController::SetExcludeControls(const QStringList& names)
{
    excludeControls_ = names;
    if (reader_)
        reader_->SetExcludeControls(excludeControls_);
}

bool TLanguageController::Active() const
{
    return document_ && document_->document_element();
}

void TLanguageController::SetActive(bool active)
{
    if (loading_) {
        activeWhenLoaded_ = active;
        return;
    }
    if (active)
        open();
    else if (document_ || reader_)
        close();
}

void TLanguageController::open()
{
    if (BeforeOpen)
        BeforeOpen(*this);
    // The reader holds a reference to the document, so it is dropped first; if parsing then
    // throws, both stay empty and Active is false.
    reader_.reset();
    document_.reset();
    if (!xml_.isEmpty())
        document_ = kv::LanguageDocument::fromText(xml_.join(QLatin1Char('\n')));
    else if (fileName_.isEmpty())
        throw LanguageControllerError(QStringLiteral("Cannot Find File %1!").arg(fileName_));
    else
        document_ = kv::LanguageDocument::fromFile(fileName_);
    reader_ = std::make_unique<TLangReader>(*document_, excludeControls_, BeforeLoadComponent, AfterLoadComponent);
    if (AfterOpen)
        AfterOpen(*this);
}

void TLanguageController::close()
{
    if (BeforeClose)
        BeforeClose(*this);
    reader_.reset();
    document_.reset();
    if (AfterClose)
        AfterClose(*this);
}

TLangReader& TLanguageController::Reader()
{
    if (!reader_ || !Active())
        throw LanguageControllerError(QStringLiteral("No active LanguageController!"));
    return *reader_;
}

void TLanguageController::BeginLoading()
{
    loading_ = true;
}

void TLanguageController::EndLoading()
{
    // Only a true request acts; a remembered false does not close an open document.
    loading_ = false;
    if (activeWhenLoaded_)
        SetActive(true);
}
