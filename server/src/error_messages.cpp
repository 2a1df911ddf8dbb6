#include "error_messages.h"

#include "routines.h"
#include "session_impl.h"

#include <cctype>

namespace korax::server {

const std::vector<std::pair<int, const char *>> &knownErrorMessages()
{
    static const std::vector<std::pair<int, const char *>> messages{
        {1, "Registro já cadastrado: a chave informada já existe."},
        {54, "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
        {60, "Conflito de acesso entre sessões (deadlock). Repita a operação."},
        {904, "Coluna inexistente no comando enviado ao servidor."},
        {942, "Tabela ou visão inexistente, ou sem permissão de acesso."},
        {1013, "Operação cancelada pelo usuário."},
        {1017, "Usuário ou senha inválidos."},
        {1031, "Privilégios insuficientes para esta operação."},
        {1400, "Campo obrigatório não informado."},
        {1403, "Nenhum registro encontrado."},
        {1722, "Número inválido."},
        {1830, "Data em formato inválido."},
        {1843, "Mês inválido na data informada."},
        {1847, "Dia do mês inválido na data informada."},
        {1858, "Data inválida: foi encontrado um caractere não numérico onde se esperava um número."},
        {1861, "A data informada não confere com o formato de data."},
        {1979, "Senha da função de acesso inválida."},
        {2290, "Valor não permitido para o campo (restrição de verificação)."},
        {2291, "Registro relacionado não encontrado (chave estrangeira)."},
        {2292, "Existem registros dependentes: a exclusão não é permitida."},
        {12154, "Não foi possível conectar ao servidor de banco de dados."},
    };
    return messages;
}

std::string errorMessageFor(SessionImpl &session, const std::string &rawText)
{
    // The first "ORA-nnnnn" in the text decides.
    for (std::size_t at = rawText.find("ORA-"); at != std::string::npos;
         at = rawText.find("ORA-", at + 1)) {
        if (at + 9 > rawText.size())
            break;
        bool digits = true;
        for (std::size_t i = at + 4; i < at + 9; ++i)
            digits = digits && std::isdigit(static_cast<unsigned char>(rawText[i]));
        if (!digits)
            continue;
        const int code = std::stoi(rawText.substr(at + 4, 5));
        if (auto message = session.catalogue().errorMessage(code))
            return *message;
        if (code >= 20000 && code <= 20999) {
            // An application error's own text is already meant for the user.
            std::size_t begin = at + 9;
            if (begin < rawText.size() && rawText[begin] == ':')
                ++begin;
            while (begin < rawText.size() && rawText[begin] == ' ')
                ++begin;
            const std::size_t end = rawText.find_first_of("\r\n", begin);
            return rawText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
        return rawText;
    }
    return rawText;
}

} // namespace korax::server
