/*
 * Runs the browse form's quick-locate dialog through a search component kept on the form itself.
 * RunBrowseFormSearch finds or creates that component, rewires its callbacks to the current
 * request, then executes it. The component and its texts are Qt children of the form, so they are
 * set up once and live as long as the form. Search errors caught here become an error dialog with
 * the component's caption.
 */
#include "conditions/BrowseFormSearch.h"

#include "conditions/ESearchError.h"
#include "conditions/TKvUserIntl.h"
#include "conditions/TfrmSearchDlg.h"
#include "conditions/TkvSearchDialog.h"
#include "environment/CjkFontMapping.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/ui/DialogService.h"

#include <QWidget>

namespace kv {

namespace {

const char* const DialogName = "kvSearchDialog1";
const char* const TextsName = "KvUserIntl1";

TkvSearchDialog& searchComponentOf(QWidget& owner)
{
    // Only a direct child with this name is reused. On a miss, a fresh text object and dialog are
    // created under the form and configured once, so later runs skip the settings.
    if (auto* existing = owner.findChild<TkvSearchDialog*>(QLatin1String(DialogName), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* intl = new TKvUserIntl(&owner);
    intl->setObjectName(QLatin1String(TextsName));
    auto* dialog = new TkvSearchDialog(&owner);
    dialog->setObjectName(QLatin1String(DialogName));
    ApplyBrowseFormSearchSettings(*dialog, *intl);
    return *dialog;
}

void routeThroughRequest(TkvSearchDialog& dialog, const QuickSearchRequest& request)
{
    dialog.SetSearchGrid(request.grid);
    // Every handler captures the request by value because the component outlives this call, and
    // each run replaces the previous run's handlers.
    dialog.OnInitDialog = [request](TfrmSearchDlg& form) {
        form.setFont(request.font);
        if (request.toDisplay)
            form.ConvertCaptions(request.toDisplay);
        if (request.translate)
            request.translate(form);
        form.SelectFieldName(request.selectedFieldName);
    };
    // The messages start from the component's texts, or from defaults when it has none, and
    // langText may replace the blank and not-found texts by their keys.
    TKvUserMessages messages = dialog.UserIntl() ? dialog.UserIntl()->UserMessages() : TKvUserMessages();
    if (request.langText) {
        messages.SearchedTextBlank = request.langText(QStringLiteral("sSearchedTextBlank"), messages.SearchedTextBlank);
        messages.SearchedTextNotFound =
            request.langText(QStringLiteral("sSearchedTextNotFound"), messages.SearchedTextNotFound);
    }
    dialog.BeforeSearch = [request, messages](TfrmSearchDlg& form) {
        if (!form.SearchText().isEmpty())
            return;
        if (request.showMessage)
            request.showMessage(messages.SearchedTextBlank);
        // An empty search text is refused by throwing SilentAbort rather than returning, after the
        // request has shown the blank message.
        throw SilentAbort();
    };
    dialog.AfterSearch = [request, messages](TfrmSearchDlg& form, bool& found) {
        if (!found && request.showMessage)
            request.showMessage(messages.NotFoundText(form.SearchText()));
    };
    dialog.OnSelectField = [request](TfrmSearchDlg&, const QString& fieldName, const QString&) {
        if (request.selectField)
            request.selectField(fieldName);
    };
}

} // namespace

void ApplyBrowseFormSearchSettings(TkvSearchDialog& dialog, TKvUserIntl& intl)
{
    dialog.SetCaption(QStringLiteral("快速定位"));
    dialog.SetCaseSensitive(false);
    dialog.SetDirection(sdForward);
    dialog.SetOrigin(soFromCursor);
    dialog.SetSortFields(sfSortByFieldName);
    dialog.SetShowMessages(false);
    dialog.SetWholeWordsOnly(false);
    dialog.SetUserIntl(&intl);

    QFont font;
    CjkFontMapping::apply(font, QStringLiteral("宋体"), Gb2312Charset);
    font.setPixelSize(13);
    intl.SetDialogFont(font);
    TKvUserMessages& messages = intl.UserMessages();
    messages.SearchedTextBlank = QStringLiteral("查找的值不可为空。");
    messages.SearchedTextNotFound = QStringLiteral("\"%s\"没有找到");
    TKvUserDialogInfo& info = intl.UserDialogInfo();
    info.BtnClose = QStringLiteral("关闭(&O)");
    info.BtnNext = QStringLiteral("下一个(&N)");
    info.ChkCaseSentitive = QStringLiteral("区分大小写(&C)");
    info.ChkWholeWords = QStringLiteral("全字匹配(&W)");
    info.GrpDirection = QStringLiteral("方向");
    info.GrpFields = QStringLiteral("字段(&S)");
    info.GrpOptions = QStringLiteral("选项");
    info.GrpOrigin = QStringLiteral("区域");
    info.LblSearchText = QStringLiteral("查找的值(&T)");
    info.RbBackward = QStringLiteral("向上(&B)");
    info.RbForward = QStringLiteral("向下(&D)");
    info.RbFromCursor = QStringLiteral("从当前位置查找(&F)");
    info.RbFromBeginning = QStringLiteral("从头开始查找(&E)");
}

bool RunBrowseFormSearch(const QuickSearchRequest& request)
{
    // A request without an owner form has nowhere to keep the component, so nothing runs and false
    // is returned.
    if (!request.owner)
        return false;
    TkvSearchDialog& dialog = searchComponentOf(*request.owner);
    routeThroughRequest(dialog, request);
    try {
        return dialog.Execute();
    } catch (const ESearchError& error) {
        // ESearchError is shown as an error dialog and reported as not found; any other exception
        // leaves this function.
        DialogService::showText(DialogType::Error, dialog.Caption(), error.message());
        return false;
    }
}

void InstallBrowseFormSearch()
{
    QuickSearch::install(RunBrowseFormSearch);
}

} // namespace kv
