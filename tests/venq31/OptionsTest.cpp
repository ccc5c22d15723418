// The options dialog on the running inquiry, started as the shell starts it:
// what OK keeps on the server (nothing when nothing changed), that one user's
// options stay that user's, and how the result's amounts and the footer total
// follow the number switches.
#include "support/module/StartedModule.h"

#include "controls/TFDBGrid.h"
#include "framework/data/TBrokers.h"
#include "output/TfrmOptions.h"
#include "platform/automation/Dispatch.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// Stands in the broker's place for the work centre's counter: every call goes
// on to it, and the counter's calls are counted by their name.
class CountingCounter : public kv::Dispatch {
public:
    explicit CountingCounter(kv::DispatchPtr counter) : counter_(std::move(counter)) {}

    kv::Variant invoke(const QString& name, std::vector<kv::Variant>& arguments) override
    {
        if (name.compare(QLatin1String("GETCOUNTER"), Qt::CaseInsensitive) == 0 && !arguments.empty())
            calls << arguments.front().toString();
        return counter_->invoke(name, arguments);
    }
    kv::Variant getProperty(const QString& name) override { return counter_->getProperty(name); }
    void setProperty(const QString& name, const kv::Variant& value) override { counter_->setProperty(name, value); }
    bool hasMember(const QString& name) const override { return counter_->hasMember(name); }
    QString className() const override { return counter_->className(); }

    QStringList calls;

private:
    kv::DispatchPtr counter_;
};

class OptionsOnTheInquiry : public kvtest::StartedModule {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start()) << startError().toStdString();
        TBrokers& brokers = *form().Brokers();
        counter = std::make_shared<CountingCounter>(brokers.Counter.toDispatch());
        brokers.Counter = kv::Variant(kv::DispatchPtr(counter));
    }
    void TearDown() override
    {
        if (dialog)
            dialog->Free();
    }

    // The dialog as the options entry opens it, shown, its settings read.
    TfrmOptions& openDialog()
    {
        dialog = new TfrmOptions(&form());
        dialog->FormCreate();
        dialog->show();
        settle();
        counter->calls.clear();
        return *dialog;
    }
    void tick(const char* name, bool checked)
    {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        if (box->isChecked() != checked)
            box->click();
    }
    // The user's stored section as another program of the same user reads it.
    QString stored(const QString& user, const char* section)
    {
        TBrokers& brokers = *form().Brokers();
        return brokers
            .CallCounter(QStringLiteral("GetUserDefine"),
                         kv::Variant::arrayOf({brokers.Company, user, brokers.ProgramID, QString::fromLatin1(section)}))
            .toString();
    }
    QString totalText() const { return component<QLineEdit>(QStringLiteral("edTA003C2")).text(); }
    QStringList firstRow() const { return form().gdMain()->RowTexts(0); }

    std::shared_ptr<CountingCounter> counter;
    QPointer<TfrmOptions> dialog;
};

TEST_F(OptionsOnTheInquiry, OkWithoutAChangeCallsNothing)
{
    TfrmOptions& options = openDialog();
    tick("chkKeepOnAdd", false);
    tick("chkKeepOnAdd", true);
    options.btnOKClick();
    EXPECT_EQ(counter->calls, QStringList());
}

TEST_F(OptionsOnTheInquiry, CancelKeepsNothing)
{
    TfrmOptions& options = openDialog();
    tick("chkKeepOnAdd", false);
    tick("chkMoneyThousand", false);
    options.btnCancelClick();
    EXPECT_EQ(counter->calls, QStringList());
    EXPECT_EQ(stored(QStringLiteral("DS"), "InputSettings002"), QString());
}

TEST_F(OptionsOnTheInquiry, OkKeepsEachChangeOnceForThisUserOnly)
{
    TfrmOptions& options = openDialog();
    tick("chkKeepOnAdd", false);
    tick("chkMoneyThousand", false);
    tick("chkMoneyAutoZero", false);
    options.btnOKClick();
    EXPECT_EQ(counter->calls, QStringList({"SetUserDefine", "SetUserDefine"}));
    EXPECT_EQ(stored(QStringLiteral("DS"), "InputSettings002"),
              "<InputSettings002><IsKeepOnAdd>False</IsKeepOnAdd></InputSettings002>");
    EXPECT_EQ(stored(QStringLiteral("DS"), "NumberFieldsSetting"),
              "<NumberFieldsSetting Enabled=\"True\"><QuantityFieldAutoZero>True</QuantityFieldAutoZero>"
              "<QuantityFieldThousand>True</QuantityFieldThousand><MoneyFieldAutoZero>False</MoneyFieldAutoZero>"
              "<MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>");
    EXPECT_EQ(stored(QStringLiteral("DT"), "InputSettings002"), QString());
    EXPECT_EQ(stored(QStringLiteral("DT"), "NumberFieldsSetting"), QString());

    // Opened again, the dialog shows what was kept.
    dialog->Free();
    openDialog();
    EXPECT_FALSE(dialog->Values().keepOnAdd);
    EXPECT_FALSE(dialog->Values().numbers.moneyThousand);
    EXPECT_TRUE(dialog->Values().numbers.quantityThousand);
}

TEST_F(OptionsOnTheInquiry, ExamplesFollowTheBoxes)
{
    openDialog();
    const auto example = [this](const char* name) {
        return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(dialog->MoneyDecimals(), 2);   // the demo company's currency
    EXPECT_EQ(example("lblMoneyExample"), "9,999,999.90");
    EXPECT_EQ(example("lblNumberExample"), "9,999,999.900");
    tick("chkMoneyAutoZero", false);
    EXPECT_EQ(example("lblMoneyExample"), "9,999,999.9");
    tick("chkNumberThousand", false);
    tick("chkNumberAutoZero", false);
    EXPECT_EQ(example("lblNumberExample"), "9999999.9");
}

TEST_F(OptionsOnTheInquiry, AmountsAndTheTotalFollowTheSwitches)
{
    page(QStringLiteral("pgBody"), 0);
    pressKeys(QStringLiteral("pgBody"), QStringLiteral("F9"));
    // Columns: 单别 单号 账款日期 币种 汇率 蓝红字 应付金额 已付金额 未付余额.
    EXPECT_EQ(firstRow().mid(6), QStringList({"-79,343.86", "0.00", "-79,343.86"}));
    EXPECT_EQ(totalText(), "436,705.59");

    TfrmOptions& options = openDialog();
    tick("chkMoneyThousand", false);
    tick("chkMoneyAutoZero", false);
    options.btnOKClick();
    form().ApplyUserOptions(true, true, false, options.Values().numbers);
    EXPECT_EQ(firstRow().mid(6), QStringList({"-79343.86", "0", "-79343.86"}));
    EXPECT_EQ(totalText(), "436705.59");
}

} // namespace
