#include "C_PesquisaGlobal.h"
#include "dialogdriver.h"
#include "lookupfixture.h"

#include "datagrid.h"
#include "messagebox.h"

#include <korax/db/dberror.h>
#include <korax/db/param.h>
#include <korax/db/query.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace dialogdriver;

namespace {

const QString kWordSearchStatement = QStringLiteral(
    "select CODIGO_PRODUTO \"Código\", DESCRICAO, UNIDADE from korax_ven.produto "
    "where upper(DESCRICAO) like :WordSearch order by CODIGO_PRODUTO");

class PesquisaGlobal : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal>();
        korax::ui::setMessageBoxHook([this](const korax::ui::MessageBoxRequest &request) {
            m_boxes << request;
            return korax::ui::mrOk;
        });
    }
    void TearDown() override
    {
        korax::ui::setMessageBoxHook({});
        dialog.reset();
        LookupTest::TearDown();
    }

    // Prepares the statement as a caller does and opens the dialog; action runs while it shows.
    QVariant open(const QString &sql, bool wordSearch, std::function<void()> action,
                  qint32 resultField = 1)
    {
        dialog->Query->setSqlText(sql);
        dialog->ResultField = resultField;
        dialog->WordSearch = wordSearch;
        whenShown(dialog.get(), [this, action] {
            action();
            if (dialog->isVisible())
                dialog->B_CancelaClick();
        });
        return dialog->Open();
    }

    QString boundPattern() const
    {
        return dialog->Query->paramByName(QStringLiteral("WordSearch")).value().toString();
    }

    QList<int> codes() { return ints(column(dialog->DBGrid1, QString::fromUtf8("Código"))); }

    void clickRadio(QRadioButton *radio)
    {
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        EXPECT_TRUE(radio->isChecked());
    }

    std::unique_ptr<TF_PesquisaGlobal> dialog;
    QList<korax::ui::MessageBoxRequest> m_boxes;
};

struct PatternCase
{
    const char *name;
    int radio;          // 1 Conteúdo, 2 Iniciado por, 3 Finalizado por
    const char *typed;
    const char *pattern;
    QList<int> codes;
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.name;
}

class PesquisaGlobalPatterns : public PesquisaGlobal,
                               public ::testing::WithParamInterface<PatternCase>
{
};

TEST_P(PesquisaGlobalPatterns, TheTypedTextIsBoundAsOnePattern)
{
    const PatternCase &c = GetParam();
    QString pattern;
    QList<int> listed;
    open(kWordSearchStatement, true, [&] {
        clickRadio(c.radio == 1 ? dialog->RadioButton1
                   : c.radio == 2 ? dialog->RadioButton2
                                  : dialog->RadioButton3);
        const QString typed = QString::fromUtf8(c.typed);
        // Line breaks come in by pasting: an edit takes no Enter as text.
        if (typed.contains(QLatin1Char('\n')))
            dialog->Word_Search->setText(typed);
        else
            typeText(dialog->Word_Search, typed);
        QTest::mouseClick(dialog->B_Pesquisa, Qt::LeftButton);
        pattern = boundPattern();
        listed = codes();
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(pattern.toStdString(), c.pattern);
    EXPECT_EQ(listed, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PesquisaGlobalPatterns,
    ::testing::Values(
        PatternCase{"ContentOnlyAsciiLettersChangeCase", 1, "ação", "%AçãO%", {}},
        PatternCase{"ContentTrimmed", 1, "  patinho ", "%PATINHO%", {106, 107}},
        PatternCase{"StartsWith", 2, "abc", "ABC%", {}},
        PatternCase{"StartsWithMatches", 2, "ale", "ALE%", {}},
        PatternCase{"EndsWith", 3, "abc", "%ABC", {}},
        PatternCase{"EndsWithMatches", 3, "mignon", "%MIGNON", {108}},
        PatternCase{"AQuoteIsData", 1, "d'ávila", "%D'áVILA%", {}},
        PatternCase{"QuotesAndOrAreData", 1, "X' OR '1'='1", "%X' OR '1'='1%", {109}},
        PatternCase{"PercentKeepsItsWildcard", 1, "50%", "%50%%", {106}},
        PatternCase{"UnderscoreKeepsItsWildcard", 2, "patinho 5_ ", "PATINHO 5_%", {106, 107}},
        PatternCase{"CommentMarksAndSemicolonsAreData", 1, "a'; -- /*", "%A'; -- /*%", {}},
        PatternCase{"LineBreaksAreData", 1, "file\nmignon", "%FILE\nMIGNON%", {}}),
    [](const ::testing::TestParamInfo<PatternCase> &info) { return std::string(info.param.name); });

struct KeyCase
{
    const char *name;
    bool wordSearch;
    const char *focus;
    Qt::Key key;
    bool searched;      // the typed "pat" narrowed the list
    bool stillOpen;
    int accepted;       // 0: Null
    const char *focusAfter;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class PesquisaGlobalKeys : public PesquisaGlobal, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(PesquisaGlobalKeys, EachContextMenuActsInItsOwnControl)
{
    const KeyCase &c = GetParam();
    bool stillOpen = false;
    int rows = 0;
    QString focusAfter;
    const QVariant result = open(c.wordSearch ? kWordSearchStatement : productStatement(), c.wordSearch, [&] {
        if (c.wordSearch)
            typeText(dialog->Word_Search, QStringLiteral("pat"));
        press(dialog->findChild<QWidget *>(c.focus), c.key);
        stillOpen = dialog->isVisible();
        rows = codes().size();
        if (QApplication::focusWidget())
            focusAfter = QApplication::focusWidget()->objectName();
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(stillOpen, c.stillOpen);
    EXPECT_EQ(result.isNull() ? 0 : result.toInt(), c.accepted);
    if (c.stillOpen) {
        EXPECT_EQ(rows, c.searched ? 2 : productCount());
        EXPECT_EQ(focusAfter.toStdString(), c.focusAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, PesquisaGlobalKeys,
    ::testing::Values(
        KeyCase{"EnterInTheEditSearchesAndMovesToTheGrid", true, "Word_Search", Qt::Key_Return, true, true, 0, "DBGrid1"},
        KeyCase{"EnterOnARadioButtonSearches", true, "RadioButton2", Qt::Key_Return, true, true, 0, "DBGrid1"},
        KeyCase{"EscInThePanelDoesNothing", true, "Word_Search", Qt::Key_Escape, false, true, 0, "Word_Search"},
        KeyCase{"F3InThePanelDoesNothing", true, "Word_Search", Qt::Key_F3, false, true, 0, "Word_Search"},
        KeyCase{"F3InTheGridSearches", true, "DBGrid1", Qt::Key_F3, true, true, 0, "DBGrid1"},
        KeyCase{"EnterInTheGridAccepts", true, "DBGrid1", Qt::Key_Return, false, false, 101, ""},
        KeyCase{"EscInTheGridCancels", true, "DBGrid1", Qt::Key_Escape, false, false, 0, ""},
        KeyCase{"F3WithoutWordSearchDoesNothing", false, "DBGrid1", Qt::Key_F3, false, true, 0, "DBGrid1"}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal, WithoutWordSearchThePanelHidesAndTheStatementRunsWithItsOwnParameters)
{
    QList<int> listed;
    open(QStringLiteral("select CODIGO_PRODUTO \"Código\", DESCRICAO from korax_ven.produto "
                        "where UNIDADE = :unidade order by CODIGO_PRODUTO"),
         false, [&] {
             EXPECT_FALSE(dialog->Panel1->isVisible());
             EXPECT_FALSE(dialog->Pesquisar1->isEnabled());
             EXPECT_EQ(dialog->size(), QSize(426, 336));
             EXPECT_EQ(dialog->windowTitle(), "Pesquisa ");
             listed = codes();
         });
    // The caller's parameter was never bound here: NULL matches nothing.
    EXPECT_TRUE(listed.isEmpty());

    dialog->Query->setSqlText(QStringLiteral("select CODIGO_PRODUTO \"Código\", DESCRICAO from "
                                             "korax_ven.produto where UNIDADE = :unidade order by 1"));
    dialog->Query->paramByName(QStringLiteral("unidade")).setAsString(QStringLiteral("UN"));
    dialog->WordSearch = false;
    whenShown(dialog.get(), [&] {
        listed = codes();
        dialog->B_CancelaClick();
    });
    dialog->Open();
    EXPECT_EQ(listed, (QList<int>{105, 109}));
}

TEST_F(PesquisaGlobal, TheModeStaysFromCallToCallAndTheTextIsEmptiedAtShow)
{
    open(kWordSearchStatement, true, [&] {
        clickRadio(dialog->RadioButton3);
        typeText(dialog->Word_Search, QStringLiteral("bovino"));
        press(dialog->Word_Search, Qt::Key_Return);
    });
    QList<int> listed;
    open(kWordSearchStatement, true, [&] {
        EXPECT_TRUE(dialog->RadioButton3->isChecked());
        EXPECT_TRUE(dialog->Word_Search->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        EXPECT_EQ(boundPattern(), "%");
        listed = codes();
    });
    EXPECT_EQ(listed.size(), productCount());
}

TEST_F(PesquisaGlobal, TitleClicksAlternateAndKeepTheFilterAndParameters)
{
    QList<QStringList> orders;
    QList<int> afterClicks;
    open(kWordSearchStatement, true, [&] {
        typeText(dialog->Word_Search, QStringLiteral("a"));
        press(dialog->Word_Search, Qt::Key_Return);
        const QList<int> filtered = codes();
        for (const char *title : {"DESCRICAO", "DESCRICAO", "DESCRICAO", "UNIDADE"}) {
            clickTitle(dialog->DBGrid1, QString::fromUtf8(title));
            QStringList names;
            for (const QVariant &v : column(dialog->DBGrid1, QString::fromUtf8(title)))
                names << v.toString();
            orders << names;
            // Sorting never widens the list: the bound pattern stays.
            QList<int> now = codes();
            std::sort(now.begin(), now.end());
            EXPECT_EQ(now, filtered);
        }
        afterClicks = codes();
        EXPECT_EQ(boundPattern(), "%A%");
        EXPECT_EQ(dialog->Query->sql().size(), 1);
        EXPECT_TRUE(dialog->Query->sql().first().contains(
            "where upper(DESCRICAO) like :WordSearch order by \"UNIDADE\" ASC /* ORDER ASC */"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    ASSERT_EQ(orders.size(), 4);
    // The plant's text order (NLS_SORT WEST_EUROPEAN): case and accents weigh only where the
    // letters tie. Whether Oracle puts "_" before "0" as here is not documented.
    const QStringList ascending{"ACEM BOVINO", "ALCATRA BOVINA", QString::fromUtf8("costela suína"), "Coxa de Frango",
                                QString::fromUtf8("D'ÁVILA CORTE ESPECIAL"), "PATINHO 5_ MAGRO", "PATINHO 50% MAGRO"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(orders[0], ascending);
    EXPECT_EQ(orders[1], descending);
    EXPECT_EQ(orders[2], ascending);
    EXPECT_TRUE(std::is_sorted(orders[3].begin(), orders[3].end()));
    EXPECT_FALSE(afterClicks.isEmpty());
}

// Titles named by quoted aliases, as the callers write them: a click on each sorts by
// that column, with no error box.
TEST_F(PesquisaGlobal, TitleClicksSortByQuotedAliases)
{
    const QString sql = QString::fromUtf8("select CODIGO_PRODUTO \"Código\", DESCRICAO \"Descrição\", "
                                          "UNIDADE \"Unidade\" from korax_ven.produto "
                                          "where upper(DESCRICAO) like :WordSearch order by CODIGO_PRODUTO");
    QList<QStringList> orders;
    QList<int> all;
    open(sql, true, [&] {
        press(dialog->Word_Search, Qt::Key_Return);
        all = codes();
        for (const char *title : {"Unidade", "Unidade", "Descrição"}) {
            clickTitle(dialog->DBGrid1, QString::fromUtf8(title));
            QStringList values;
            for (const QVariant &v : column(dialog->DBGrid1, QString::fromUtf8(title)))
                values << v.toString();
            orders << values;
            QList<int> now = codes();
            std::sort(now.begin(), now.end());
            QList<int> expected = all;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(now, expected) << title;
        }
        EXPECT_TRUE(dialog->Query->sql().first().contains(
            QString::fromUtf8("order by \"Descrição\" ASC /* ORDER ASC */")));
    });
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.value(0).text.toStdString();
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(all.size(), productCount());
    // The plant's units differ, so each order is seen to change the list.
    QStringList units = orders[0];
    units.removeDuplicates();
    EXPECT_GT(units.size(), 1);
    EXPECT_TRUE(std::is_sorted(orders[0].begin(), orders[0].end()));
    EXPECT_TRUE(std::is_sorted(orders[1].rbegin(), orders[1].rend()));
    EXPECT_FALSE(orders[2].isEmpty());
}

TEST_F(PesquisaGlobal, AnOrderingTheServerRefusesFallsBackToThePreviousList)
{
    // Split at the "where" inside the alias: the server refuses what is left.
    const QString sql = QStringLiteral("select CODIGO_PRODUTO \"Código\", DESCRICAO \"Somewhere\" "
                                       "from korax_ven.produto where UNIDADE = :unidade");
    dialog->Query->setSqlText(sql);
    dialog->Query->paramByName(QStringLiteral("unidade")).setAsString(QStringLiteral("KG"));
    dialog->WordSearch = false;
    QStringList statementAfter;
    QList<int> listedAfter;
    bool stillOpen = false;
    whenShown(dialog.get(), [&] {
        clickTitle(dialog->DBGrid1, QStringLiteral("Somewhere"));
        statementAfter = dialog->Query->sql();
        listedAfter = codes();
        stillOpen = dialog->isVisible();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        dialog->B_CancelaClick();
    });
    dialog->Open();
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0].text, "Erro no filtro!");
    EXPECT_EQ(m_boxes[0].icon, korax::ui::MessageIcon::Critical);
    EXPECT_EQ(m_boxes[0].buttons, korax::ui::MessageButtons::Ok);
    // Abandoned silently: nothing reaches the exception event.
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(statementAfter, QStringList{sql});
    EXPECT_EQ(listedAfter.size(), 7);
}

TEST_F(PesquisaGlobal, GetResultsKeepsTheLastAcceptedRow)
{
    const QVariant chosen = open(kWordSearchStatement, true, [&] {
        korax::ui::DataGrid *grid = dialog->DBGrid1;
        const QRect third = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    }, 2);
    EXPECT_EQ(chosen.toString(), QString::fromUtf8("D'ÁVILA CORTE ESPECIAL"));
    EXPECT_EQ(dialog->GetResults(1).toInt(), 103);
    EXPECT_EQ(dialog->GetResults(3).toString(), "KG");
    EXPECT_FALSE(dialog->Query->isActive());

    EXPECT_TRUE(open(kWordSearchStatement, true, [&] { press(dialog->DBGrid1, Qt::Key_Escape); })
                    .isNull());
    EXPECT_EQ(dialog->GetResults(1).toInt(), 103);
    for (int outside : {0, 4, -1})
        EXPECT_THROW(dialog->GetResults(outside), korax::db::DbError) << outside;
}

TEST_F(PesquisaGlobal, AcceptingAnEmptyListGivesNullAndEmptyResults)
{
    const QVariant chosen = open(kWordSearchStatement, true, [&] {
        typeText(dialog->Word_Search, QStringLiteral("zzz"));
        press(dialog->Word_Search, Qt::Key_Return);
        press(dialog->DBGrid1, Qt::Key_Return);
    });
    EXPECT_TRUE(chosen.isNull());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(dialog->GetResults(i).isNull()) << i;
    EXPECT_THROW(dialog->GetResults(4), korax::db::DbError);
}

TEST_F(PesquisaGlobal, AResultFieldOutsideTheRowIsTheCallersError)
{
    dialog->Query->setSqlText(kWordSearchStatement);
    dialog->ResultField = 4;
    dialog->WordSearch = true;
    whenShown(dialog.get(), [&] { press(dialog->DBGrid1, Qt::Key_Return); });
    EXPECT_THROW(dialog->Open(), korax::db::DbError);
    EXPECT_FALSE(dialog->Query->isActive());
}

TEST_F(PesquisaGlobal, ARejectedStatementIsReportedAndTheWindowStaysOpenEmpty)
{
    const QString statements[] = {
        QStringLiteral("select nothing from korax_ven.no_such_table where x like :WordSearch"),
        // WordSearch on, but the statement has no such parameter.
        QStringLiteral("select CODIGO_PRODUTO from korax_ven.produto"),
    };
    for (const QString &sql : statements) {
        m_errors.clear();
        bool open_ = false;
        int rows = -1;
        const QVariant result = open(sql, true, [&] {
            open_ = dialog->isVisible();
            rows = dialog->DBGrid1->model()->rowCount();
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            press(dialog->DBGrid1, Qt::Key_Return);
        });
        EXPECT_EQ(m_errors.size(), 1) << sql.toStdString();
        EXPECT_TRUE(open_);
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(result.isNull());
    }
}

} // namespace
