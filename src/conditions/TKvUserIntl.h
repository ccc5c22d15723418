// TKvUserIntl: the texts and the font a form gives its search dialog in place of the
// dialog's own English ones: the messages (TKvUserMessages), one caption per control
// of the dialog form (TKvUserDialogInfo) and the dialog font. The browse form sets
// the Chinese texts (see BrowseFormTexts).
//
// The two text groups are values: assigning one copies all of its texts. The
// component holds no reference to any dialog; a dialog reads it when it is filled.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

struct TKvUserMessages {
    QString DataSetInactive = QStringLiteral("DataSource does not reference an active DataSet");
    QString SearchedTextBlank = QStringLiteral("The search string cannot be blank.");
    // One "%s" takes the search text.
    QString SearchedTextNotFound = QStringLiteral("Search string \"%s\" not found");

    // The not-found text for this search text (the first "%s" replaced, "%%" a percent sign).
    QString NotFoundText(const QString& searchText) const;
};

struct TKvUserDialogInfo {
    QString BtnClose = QStringLiteral("Cl&ose");
    QString BtnNext = QStringLiteral("&Next");
    QString ChkCaseSentitive = QStringLiteral("&Case sentitive");
    QString ChkWholeWords = QStringLiteral("&Whole words only");
    QString GrpDirection = QStringLiteral("Direction");
    QString GrpFields = QStringLiteral("&Search Field");
    QString GrpOptions = QStringLiteral("Options");
    QString GrpOrigin = QStringLiteral("Origin");
    QString LblSearchText = QStringLiteral("&Text to find");
    QString RbBackward = QStringLiteral("&Backward");
    QString RbForward = QStringLiteral("Forwar&d");
    QString RbFromCursor = QStringLiteral("&From cursor");
    QString RbFromBeginning = QStringLiteral("From b&eginning");
};

class TKvUserIntl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QFont DialogFont READ DialogFont WRITE SetDialogFont)

public:
    explicit TKvUserIntl(QObject* owner = nullptr);

    QFont DialogFont() const { return dialogFont_; }
    void SetDialogFont(const QFont& font) { dialogFont_ = font; }
    TKvUserMessages& UserMessages() { return userMessages_; }
    const TKvUserMessages& UserMessages() const { return userMessages_; }
    void SetUserMessages(const TKvUserMessages& messages) { userMessages_ = messages; }
    TKvUserDialogInfo& UserDialogInfo() { return userDialogInfo_; }
    const TKvUserDialogInfo& UserDialogInfo() const { return userDialogInfo_; }
    void SetUserDialogInfo(const TKvUserDialogInfo& info) { userDialogInfo_ = info; }

private:
    QFont dialogFont_;
    TKvUserMessages userMessages_;
    TKvUserDialogInfo userDialogInfo_;
};
