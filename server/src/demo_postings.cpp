/*
 * Writes a fixed batch of accounting documents waiting to be posted, each with an error text in
 * Portuguese. One loop derives the fields of a row from its counter, without random draws, so the
 * date passed in is the only input that varies the rows. Each row picks a document kind, and
 * finding() fills a message template with that kind's words before the row goes to the writer.
 * Company codes come from companies(), whose rows are the parents and belong in the writer first.
 */
#include "demo_postings.h"

#include "demo_names.h"

#include <string>
#include <vector>

namespace korax::server::demo {

namespace {

// 30 is the least common multiple of the 5 kinds and 6 templates, so each pairing occurs exactly
// once. Changing this count or either list alters that coverage.
constexpr int kPendingPostings = 30;

struct Kind
{
    const char *especie;
    const char *operacao;
    const char *cfop;
};

const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> list{
        {"NF-e Saída", "saída para venda", "5.101"},
        {"NF-e Entrada", "entrada por compra", "1.101"},
        {"Transferência", "transferência entre filiais", "5.152"},
        {"CT-e", "frete sobre vendas", "5.353"},
        {"Requisição", "consumo interno de embalagens", "5.949"},
    };
    return list;
}

std::string replaced(std::string text, const std::string &what, const std::string &with)
{
    // The search resumes after the inserted text, so a replacement containing the pattern cannot
    // loop. The pattern must not be empty, since an empty one matches at every position.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The finding of the n-th pending document.
std::string finding(int n, const Kind &kind, const std::string &document)
{
    static const std::vector<std::string> templates{
        "Conta contábil não cadastrada para o produto {produto} na operação de {operacao}. "
        "A regra de contabilização da espécie {especie} exige contas de débito e de crédito para "
        "o grupo do produto; cadastre a conta de estoque do grupo e a conta de custo das vendas no "
        "plano de contas da empresa e reprocesse o documento {documento}.",
        "Lançamento desbalanceado no documento {documento}:\n"
        "Débitos: R$ 12.480,35\n"
        "Créditos: R$ 12.435,10\n"
        "Diferença: R$ 45,25\n"
        "Confira os impostos destacados na nota e o frete rateado aos itens.",
        "Histórico padrão 118 não encontrado.",
        "Centro de custo 4.02.007 (Desossa - Câmara 03) inativo no rateio do documento {documento}. "
        "O centro de custo foi encerrado e não aceita lançamentos posteriores ao encerramento; "
        "reative-o ou altere o rateio para o centro de custo que o substituiu antes de reprocessar "
        "a contabilização online deste documento e dos demais documentos do mesmo lote de integração.",
        "Natureza de operação {cfop} sem regra de contabilização para a empresa.",
        "Período contábil fechado para a data do documento.\n"
        "\n"
        "A competência do documento {documento} está encerrada na contabilidade.\n"
        "Solicite a reabertura do período ao setor contábil ou lance o documento na competência corrente.",
    };
    // A copy, so the shared templates stay intact. Placeholders a template lacks are simply not
    // found, and one sequence of replacements serves all six.
    std::string text = templates[std::size_t(n) % templates.size()];
    text = replaced(text, "{produto}", productName(n).description);
    text = replaced(text, "{operacao}", kind.operacao);
    text = replaced(text, "{especie}", kind.especie);
    text = replaced(text, "{cfop}", kind.cfop);
    return replaced(text, "{documento}", document);
}

} // namespace

int writePendingPostings(DemoWriter &writer, double today)
{
    const auto &companyList = companies();
    for (int n = 0; n < kPendingPostings; ++n) {
        const Kind &kind = kinds()[std::size_t(n) % kinds().size()];
        const std::string document = std::to_string(48000 + n * 37);
        // Row n = 7 gets id 8, the second company, a date three days before today, key 900091,
        // kind Transferência and document 48259.
        writer.pendingPosting({n + 1, companyList[std::size_t(n) % companyList.size()].code,
                               today - double(n % 4), 900000 + n * 13, kind.especie, document,
                               finding(n, kind, document)});
    }
    return kPendingPostings;
}

} // namespace korax::server::demo
