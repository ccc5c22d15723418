// TLanguageController: the component that loads a language document (from a
// file, or from XML text when that is not empty) and translates components with
// it through a TLangReader.
//
// Activating raises BeforeOpen, parses the document and raises AfterOpen; a file
// that cannot be found or parsed raises LanguageControllerError ("Cannot Find
// File <name>!" or the parser's reason). Deactivating raises BeforeClose, drops
// the document and raises AfterClose. Changing the file name or the XML text
// deactivates (and each clears the other). While the owner is still being set up
// (BeginLoading .. EndLoading) a requested activation is only remembered.
// Events are plain handlers that the owner may read, save and replace.
#pragma once

#include "environment/LanguageControllerError.h"
#include "environment/TDesignType.h"
#include "environment/TLangReader.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>

class TLanguageController : public QObject {
    Q_OBJECT
public:
    using ControllerEvent = std::function<void(TLanguageController& controller)>;

    explicit TLanguageController(QObject* owner = nullptr);
    ~TLanguageController() override;

    QStringList XML() const { return xml_; }
    void SetXML(const QStringList& lines);
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName);
    QStringList ExcludeControls() const { return excludeControls_; }
    void SetExcludeControls(const QStringList& names);
    TDesignType DesignType() const { return designType_; }
    void SetDesignType(TDesignType designType) { designType_ = designType; }

    bool Active() const;
    void SetActive(bool active);
    // The reader of the loaded document; raises "No active LanguageController!".
    TLangReader& Reader();
    void Translate(QObject* component) { Reader().Translate(component); }

    void BeginLoading();
    void EndLoading();

    ControllerEvent BeforeOpen;
    ControllerEvent AfterOpen;
    ControllerEvent BeforeClose;
    ControllerEvent AfterClose;
    TLoadComponentEvent BeforeLoadComponent;
    TLoadComponentEvent AfterLoadComponent;

private:
    void open();
    void close();

    QStringList xml_;
    QString fileName_;
    QStringList excludeControls_;
    TDesignType designType_ = TDesignType::dtClient;
    std::unique_ptr<pugi::xml_document> document_;
    std::unique_ptr<TLangReader> reader_;
    bool loading_ = false;
    bool activeWhenLoaded_ = false;
};
