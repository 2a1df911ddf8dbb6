#include "C_PesquisaGlobal5.h"
#include "dialogdriver.h"
#include "lookupfixture.h"

#include "datagrid.h"
#include "searchstatement.h"

#include <korax/db/query.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace dialogdriver;

namespace {

class PesquisaGlobal5Search : public LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        dialog.reset();
        LookupTest::TearDown();
    }

    // Opens the product list on DESCRICAO, "Iniciado"; action runs while it shows.
    QVariant openProducts(std::function<void()> action, const QString &orderField = QString())
    {
        whenShown(dialog.get(), [this, action] {
            action();
            if (dialog->isVisible())
                dialog->B_CancelaClick();
        });
        return dialog->Open(productStatement(), 1, 2, 1, pgWordSearch, orderField);
    }

    std::unique_ptr<TF_PesquisaGlobal5> dialog;
};

struct PatternCase
{
    const char *column;
    const char *operador;
    char caseButton;
    const char *typed;
    const char *condition;
    QList<int> codes; // products listed; one alone is accepted at once
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.operador << ' ' << c.caseButton << " '" << c.typed << "'";
}

class PesquisaGlobal5Patterns : public PesquisaGlobal5Search,
                                public ::testing::WithParamInterface<PatternCase>
{
};

TEST_P(PesquisaGlobal5Patterns, F3BuildsTheConditionAndTheServerFiltersByIt)
{
    const PatternCase &c = GetParam();
    QString line;
    QList<int> listed;
    const QVariant result = openProducts([&] {
        choose(*dialog, QString::fromUtf8(c.column), QString::fromUtf8(c.operador));
        clickCase(*dialog, c.caseButton);
        typeSearch(*dialog, QString::fromUtf8(c.typed));
        press(*dialog, dialog->ComboBox2, Qt::Key_F3);
        line = conditionLine(*dialog);
        if (dialog->isVisible())
            listed = ints(column(*dialog, QString::fromUtf8("Código")));
    });
    EXPECT_EQ(line.toStdString(), c.condition);
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    if (c.codes.size() == 1) {
        EXPECT_EQ(result.toInt(), c.codes.first());
    } else {
        EXPECT_TRUE(result.isNull());
        EXPECT_EQ(listed, c.codes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ComparisonsAndCaseButtons, PesquisaGlobal5Patterns,
    ::testing::Values(
        PatternCase{"DESCRICAO", "Iniciado", 'M', "pat", "WHERE Upper(\"DESCRICAO\") LIKE 'PAT%' ", {106, 107}},
        PatternCase{"DESCRICAO", "Finalizado", 'M', "bovina", "WHERE Upper(\"DESCRICAO\") LIKE '%BOVINA' ", {102}},
        PatternCase{"DESCRICAO", "Contendo", 'N', "COSTELA", "WHERE Lower(\"DESCRICAO\") LIKE '%costela%' ", {104}},
        PatternCase{"DESCRICAO", "Contendo", 'I', "Frango", "WHERE \"DESCRICAO\" LIKE '%Frango%' ", {105}},
        PatternCase{"DESCRICAO", "Contendo", 'I', "frango", "WHERE \"DESCRICAO\" LIKE '%frango%' ", {}},
        PatternCase{"DESCRICAO", "=", 'M', "file mignon", "WHERE Upper(\"DESCRICAO\") = 'FILE MIGNON' ", {108}},
        PatternCase{"DESCRICAO", "<", 'I', "B", "WHERE \"DESCRICAO\" < 'B' ", {101, 102}},
        PatternCase{"UNIDADE", "=", 'I', "UN", "WHERE \"UNIDADE\" = 'UN' ", {105, 109}},
        PatternCase{"UNIDADE", "<>", 'M', "kg", "WHERE Upper(\"UNIDADE\") <> 'KG' ", {105, 109}},
        PatternCase{"UNIDADE", ">=", 'I', "UN", "WHERE \"UNIDADE\" >= 'UN' ", {105, 109}},
        PatternCase{"UNIDADE", "<=", 'I', "KG", "WHERE \"UNIDADE\" <= 'KG' ", {101, 102, 103, 104, 106, 107, 108}},
        PatternCase{"UNIDADE", ">", 'I', "KG", "WHERE \"UNIDADE\" > 'KG' ", {105, 109}},
        // typed wildcards keep their meaning under LIKE
        PatternCase{"DESCRICAO", "Contendo", 'M', "50%", "WHERE Upper(\"DESCRICAO\") LIKE '%50%%' ", {106}},
        PatternCase{"DESCRICAO", "Contendo", 'M', "5_ ", "WHERE Upper(\"DESCRICAO\") LIKE '%5_%' ", {106, 107}},
        // only a to z change case: a lower-case accent finds no upper-case one
        PatternCase{"DESCRICAO", "Iniciado", 'M', "d'ávila", "WHERE Upper(\"DESCRICAO\") LIKE 'D''áVILA%' ", {}}));

TEST_F(PesquisaGlobal5Search, QuotesAndInjectionAttemptsAreSearchedLiterally)
{
    struct Case
    {
        QString typed;
        QString operador;
        QVariant accepted; // Null: nothing matched and the list stays open, empty
    };
    const Case cases[] = {
        {QString::fromUtf8("D'ÁVILA"), "Iniciado", 103},
        {"X' OR '1'='1", "=", 109},
        {"' OR '1'='1", "Iniciado", QVariant()},
        {"x'; DELETE korax_ven.produto --", "Contendo", QVariant()},
        {"*/ OR 1=1 /*", "Contendo", QVariant()},
        {"/* Clausula ORDER BY */", "=", QVariant()},
        {"A:B", "=", QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        m_errors.clear();
        int listed = -1;
        const QVariant result = openProducts([&] {
            choose(*dialog, "DESCRICAO", c.operador);
            clickCase(*dialog, 'M');
            typeSearch(*dialog, c.typed);
            press(*dialog, dialog->Word_Search, Qt::Key_Return);
            if (dialog->isVisible()) {
                listed = column(*dialog, "DESCRICAO").size();
                // A later search still works on the statement left behind.
                choose(*dialog, "DESCRICAO", "Iniciado");
                typeSearch(*dialog, "pat");
                press(*dialog, dialog->Word_Search, Qt::Key_Return);
                EXPECT_EQ(column(*dialog, "DESCRICAO").size(), 2);
            }
        });
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
        EXPECT_EQ(result.isNull(), c.accepted.isNull());
        EXPECT_EQ(result.toInt(), c.accepted.toInt());
        if (c.accepted.isNull()) {
            EXPECT_EQ(listed, 0);
        }
    }
    // Pasted text may carry line breaks; they stay inside the one literal.
    int listed = -1;
    openProducts([&] {
        choose(*dialog, "DESCRICAO", "Contendo");
        dialog->Word_Search->setText("x'\n; DELETE korax_ven.produto --\n/*");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        listed = column(*dialog, "DESCRICAO").size();
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(countRows("select * from korax_ven.produto"), productCount());
}

TEST_F(PesquisaGlobal5Search, ANulCharacterIsRefusedBeforeAnyStatementIsBuilt)
{
    m_errors.clear();
    QStringList before, after;
    int listed = -1;
    openProducts([&] {
        choose(*dialog, "DESCRICAO", "Iniciado");
        typeSearch(*dialog, "pat");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        before = dialog->Query->sql();
        dialog->Word_Search->setText(QString("pi") + QChar(0) + QString("cado"));
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        after = dialog->Query->sql();
        listed = column(*dialog, "DESCRICAO").size();
    });
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains("NUL character")) << m_errors.first().toStdString();
    EXPECT_FALSE(m_errors.first().contains("ORA-"));
    EXPECT_EQ(after, before);  // the last good search stays
    EXPECT_EQ(listed, 2);
}

TEST_F(PesquisaGlobal5Search, DateColumnInUpperCaseReadsAsTheSessionDateFormat)
{
    QList<int> ids;
    whenShown(dialog.get(), [&] {
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Data");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        clickCase(*dialog, 'M');
        typeSearch(*dialog, "15/12");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        ids = ints(column(*dialog, QString::fromUtf8("Código Inventário")));
        dialog->B_CancelaClick();
    });
    dialog->Open(inventoryStatement(), 2, 1, 1, pgWordSearch, QString());
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
    EXPECT_EQ(ids, (QList<int>{1, 4}));
}

TEST_F(PesquisaGlobal5Search, ASecondSearchReplacesTheFirstCondition)
{
    openProducts([&] {
        typeSearch(*dialog, "pat");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        ASSERT_EQ(column(*dialog, "DESCRICAO").size(), 2);
        choose(*dialog, "UNIDADE", "=");
        typeSearch(*dialog, "un");
        press(*dialog, dialog->Word_Search, Qt::Key_Return);
        EXPECT_EQ(dialog->Query->sql().filter(QRegularExpression("^WHERE ")).size(), 1);
        EXPECT_EQ(column(*dialog, "UNIDADE"), (QVariantList{"UN", "UN"}));
    });
}

TEST_F(PesquisaGlobal5Search, TitleClickKeepsTheFilterAndASearchKeepsTheOrder)
{
    using korax::lookup::kOrderByMarker;
    openProducts(
        [&] {
            // OrderField orders the list at open.
            EXPECT_EQ(dialog->Query->sql().last(), "ORDER BY \"UNIDADE\"");
            choose(*dialog, "DESCRICAO", "Contendo");
            typeSearch(*dialog, "in");
            press(*dialog, dialog->Word_Search, Qt::Key_Return);
            const QString condition = conditionLine(*dialog);

            clickTitle(*dialog, "DESCRICAO");
            QStringList lines = dialog->Query->sql();
            EXPECT_EQ(lines.mid(lines.size() - 2),
                      (QStringList{kOrderByMarker, "ORDER BY \"DESCRICAO\""}));
            EXPECT_EQ(conditionLine(*dialog), condition);
            QStringList names;
            for (const QVariant &v : column(*dialog, "DESCRICAO"))
                names << v.toString();
            // The plant's text order (NLS_SORT WEST_EUROPEAN); whether Oracle puts "_"
            // before "0" as here is not documented.
            EXPECT_EQ(names, (QStringList{"ACEM BOVINO", "ALCATRA BOVINA", "PATINHO 5_ MAGRO", "PATINHO 50% MAGRO"}))
                << names.join(", ").toStdString();

            clickTitle(*dialog, QString::fromUtf8("Código"));
            typeSearch(*dialog, "patinho");
            press(*dialog, dialog->Word_Search, Qt::Key_Return);
            lines = dialog->Query->sql();
            EXPECT_EQ(lines.last(), QString::fromUtf8("ORDER BY \"Código\""));
            EXPECT_EQ(lines.filter(QRegularExpression("^ORDER BY ")).size(), 1);
            EXPECT_EQ(ints(column(*dialog, QString::fromUtf8("Código"))), (QList<int>{106, 107}));
        },
        " UNIDADE ");
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join('\n').toStdString();
}

} // namespace
