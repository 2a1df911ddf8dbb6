#include "error_messages.h"

#include "routines.h"
#include "session_impl.h"

#include <cctype>

namespace korax::server {

const std::vector<std::pair<Ora, const char *>> &knownErrorMessages()
{
    static const std::vector<std::pair<Ora, const char *>> messages{
        {Ora::UniqueViolated, "Registro já cadastrado: a chave informada já existe."},
        {Ora::ResourceBusy, "O registro está sendo alterado por outro usuário. Tente novamente em instantes."},
        {Ora::Deadlock, "Conflito de acesso entre sessões (deadlock). Repita a operação."},
        {Ora::InvalidIdentifier, "Coluna inexistente no comando enviado ao servidor."},
        {Ora::TableDoesNotExist, "Tabela ou visão inexistente, ou sem permissão de acesso."},
        {Ora::Cancelled, "Operação cancelada pelo usuário."},
        {Ora::LogonDenied, "Usuário ou senha inválidos."},
        {Ora::InsufficientPrivileges, "Privilégios insuficientes para esta operação."},
        {Ora::CannotInsertNull, "Campo obrigatório não informado."},
        {Ora::NoDataFound, "Nenhum registro encontrado."},
        {Ora::InvalidNumber, "Número inválido."},
        {Ora::DatePictureEnds, "Data em formato inválido."},
        {Ora::InvalidMonth, "Mês inválido na data informada."},
        {Ora::InvalidDayOfMonth, "Dia do mês inválido na data informada."},
        {Ora::NonNumericCharacter, "Data inválida: foi encontrado um caractere não numérico onde se esperava um número."},
        {Ora::LiteralDoesNotMatchFormat, "A data informada não confere com o formato de data."},
        {Ora::InvalidRolePassword, "Senha da função de acesso inválida."},
        {Ora::CheckViolated, "Valor não permitido para o campo (restrição de verificação)."},
        {Ora::ParentKeyNotFound, "Registro relacionado não encontrado (chave estrangeira)."},
        {Ora::ChildRecordFound, "Existem registros dependentes: a exclusão não é permitida."},
        {Ora::CannotResolveServer, "Não foi possível conectar ao servidor de banco de dados."},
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
