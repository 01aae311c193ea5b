// The event log's messages. Zarpar.exe's message table (res/MensagensDeEventos.mc) is
// this table written out for the message compiler, and tests keep the two equal: change a
// message here, then there.
//
// Each message opens with one sentence, then a blank line and one labelled line per insert, so
// that an empty insert (no earlier copy, no version) still reads, and the session last.
// Line breaks are CR LF, as the event log shows them.
#include "platform/Eventos.h"

#include <algorithm>
#include <array>

namespace plataforma {

namespace {

using enum IdDoEvento;
using enum NivelDoEvento;

// Keeps each event's ID, level, Portuguese message and insert count in one constant table, and
// answers questions about it: the whole table, the row of an ID, or the 32-bit message code of a
// row. Within a row the count and the text depend on each other. Since %1 is the session, the
// given inserts start at %2, and the count is the highest number in the text less one:
// ModuloAtualizado runs from %2 to %11 and says 10, SenhaIncorreta has only %1 and says 0. Adding,
// dropping or renumbering a placeholder therefore means changing the count as well.
constexpr std::array kTabela{
    DefinicaoDoEvento{ModuloAtualizado, Informacao,
                      L"O módulo %2 foi atualizado.\r\n"
                      L"\r\n"
                      L"Pasta local: %3\r\n"
                      L"Cópia anterior, data e hora (UTC): %4\r\n"
                      L"Cópia anterior, tamanho (bytes): %5\r\n"
                      L"Cópia nova, data e hora (UTC): %6\r\n"
                      L"Cópia nova, tamanho (bytes): %7\r\n"
                      L"Versão do arquivo: %8\r\n"
                      L"Bytes copiados por este lançador: %9\r\n"
                      L"Duração (ms): %10\r\n"
                      L"Esperou pela cópia de outro lançador: %11\r\n"
                      L"Sessão do Windows: %1",
                      10},
    DefinicaoDoEvento{CopiaPostaDeLado, Informacao,
                      L"A cópia local do módulo %2 estava em execução e foi posta de lado; "
                      L"quem a executa continua a usá-la.\r\n"
                      L"\r\n"
                      L"Arquivo posto de lado: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{SobrasRemovidas, Informacao,
                      L"Cópias do módulo %2 postas de lado ou deixadas por atualizações "
                      L"interrompidas foram removidas.\r\n"
                      L"\r\n"
                      L"Arquivos removidos: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{ResumoNoturno, Informacao,
                      L"A atualização noturna terminou sem falhas.\r\n"
                      L"\r\n"
                      L"Módulos já em dia: %2\r\n"
                      L"Módulos atualizados: %3\r\n"
                      L"Módulos com falha: %4\r\n"
                      L"Duração (ms): %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{ConfiguracaoGravada, Informacao,
                      L"A configuração do lançador foi gravada.\r\n"
                      L"\r\n"
                      L"Arquivo: %2\r\n"
                      L"Sessão do Windows: %1",
                      1},
    DefinicaoDoEvento{FalhaNaCopia, Aviso,
                      L"O módulo %2 não pôde ser atualizado.\r\n"
                      L"\r\n"
                      L"Causa: %3\r\n"
                      L"Código do sistema: %4\r\n"
                      L"Iniciado em seu lugar: %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{ResumoNoturnoComFalhas, Aviso,
                      L"A atualização noturna terminou com falhas.\r\n"
                      L"\r\n"
                      L"Módulos já em dia: %2\r\n"
                      L"Módulos atualizados: %3\r\n"
                      L"Módulos com falha: %4\r\n"
                      L"Duração (ms): %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{SenhaIncorreta, Aviso,
                      L"Uma senha de configuração incorreta foi digitada.\r\n"
                      L"\r\n"
                      L"Sessão do Windows: %1",
                      0},
    DefinicaoDoEvento{PoliticaIgnorada, Aviso,
                      L"Um valor de política de grupo do lançador foi ignorado; a configuração "
                      L"vem da fonte seguinte (política do usuário, config.txt ou o padrão).\r\n"
                      L"\r\n"
                      L"Valor: %2\r\n"
                      L"Escopo: %3\r\n"
                      L"Motivo: %4\r\n"
                      L"Sessão do Windows: %1",
                      3},
    DefinicaoDoEvento{IniciadoSemServidor, Aviso,
                      L"O servidor não respondeu e a cópia local do módulo %2 foi iniciada "
                      L"sem ser comparada com a do servidor.\r\n"
                      L"\r\n"
                      L"Pasta do servidor: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{CopiaAbandonada, Aviso,
                      L"A cópia do módulo %2 foi abandonada: o servidor parou de responder.\r\n"
                      L"\r\n"
                      L"Segundos sem avanço: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{EditorConfiavelInvalido, Aviso,
                      L"Uma entrada da política de editores confiáveis não é uma impressão "
                      L"digital de certificado (SHA-256 ou SHA-1) e foi ignorada.\r\n"
                      L"\r\n"
                      L"Entrada: %2\r\n"
                      L"Sessão do Windows: %1",
                      1},
    DefinicaoDoEvento{ServidorSemCopia, Erro,
                      L"O módulo %2 não foi encontrado na pasta do servidor.\r\n"
                      L"\r\n"
                      L"Pasta do servidor: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{ServidorInacessivel, Erro,
                      L"A pasta do servidor não pôde ser acessada para o módulo %2.\r\n"
                      L"\r\n"
                      L"Pasta do servidor: %3\r\n"
                      L"Causa: %4\r\n"
                      L"Código do sistema: %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{ConfiguracaoAusente, Erro,
                      L"O arquivo de configuração do lançador não existe.\r\n"
                      L"\r\n"
                      L"Arquivo: %2\r\n"
                      L"Sessão do Windows: %1",
                      1},
    DefinicaoDoEvento{ConfiguracaoIlegivel, Erro,
                      L"O arquivo de configuração do lançador não pôde ser lido.\r\n"
                      L"\r\n"
                      L"Arquivo: %2\r\n"
                      L"Causa: %3\r\n"
                      L"Código do sistema: %4\r\n"
                      L"Sessão do Windows: %1",
                      3},
    DefinicaoDoEvento{PastaLocalRecusada, Erro,
                      L"A pasta local foi recusada: nenhum módulo é atualizado nela.\r\n"
                      L"\r\n"
                      L"Pasta local: %2\r\n"
                      L"Motivo: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{FalhaAoIniciar, Erro,
                      L"Um programa não pôde ser iniciado.\r\n"
                      L"\r\n"
                      L"Programa: %2\r\n"
                      L"Argumentos: %3\r\n"
                      L"Causa: %4\r\n"
                      L"Código do sistema: %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{FalhaAoGravarConfiguracao, Erro,
                      L"A configuração do lançador não pôde ser gravada.\r\n"
                      L"\r\n"
                      L"Arquivo: %2\r\n"
                      L"Causa: %3\r\n"
                      L"Código do sistema: %4\r\n"
                      L"Sessão do Windows: %1",
                      3},
    DefinicaoDoEvento{ServidorSemResposta, Erro,
                      L"O servidor não respondeu: o módulo %2 não foi atualizado.\r\n"
                      L"\r\n"
                      L"Pasta do servidor: %3\r\n"
                      L"Causa: %4\r\n"
                      L"Sessão do Windows: %1",
                      3},
    DefinicaoDoEvento{ProgramaRecusado, Erro,
                      L"Um programa não foi colocado nem iniciado: não está assinado por um "
                      L"editor confiável.\r\n"
                      L"\r\n"
                      L"Arquivo: %2\r\n"
                      L"O que falhou: %3\r\n"
                      L"Assinante: %4\r\n"
                      L"Impressão digital do certificado do assinante (SHA-256): %5\r\n"
                      L"Sessão do Windows: %1",
                      4},
    DefinicaoDoEvento{PastaLocalAbertaAOutros, Erro,
                      L"A pasta local foi recusada: outros usuários podem pôr arquivos nela.\r\n"
                      L"\r\n"
                      L"Pasta local: %2\r\n"
                      L"Motivo: %3\r\n"
                      L"Sessão do Windows: %1",
                      2},
    DefinicaoDoEvento{InstalacaoInsegura, Erro,
                      L"Atualização recusada.\r\n"
                      L"\r\n"
                      L"Motivo: %2\r\n"
                      L"Sessão do Windows: %1",
                      1},
};

}  // namespace

// The span points straight at the table, which has static storage, so it stays valid for the whole
// run and copies no text. Its length is deduced from the rows listed, so a row added above shows
// up here with no size to update.
std::span<const DefinicaoDoEvento> TabelaDeEventos() { return kTabela; }

// Searches the rows one after another by ID instead of computing a position from it, so gaps
// between IDs do no harm and the order of the rows does not matter to the result. The cost grows
// with the number of rows, which is small. An ID without a row is an ordinary outcome, reported as
// nullptr and not by an exception.
const DefinicaoDoEvento* DefinicaoDe(IdDoEvento id) {
    // The last argument is a projection: each row is reduced to its id before the comparison, so
    // level, text and count play no part. The search stops at the first match. Were an ID entered
    // twice, the later row would never be found here, though it would still appear in the span of
    // TabelaDeEventos, so each ID must have a single row.
    const auto linha = std::ranges::find(kTabela, id, &DefinicaoDoEvento::id);
    // The end iterator refers to no row and must not be dereferenced, hence the test first.
    // Otherwise &*linha turns the iterator, which a library may implement as a class, into a plain
    // pointer to the row inside the table. The caller does not own it and must not delete it, but
    // may keep it for as long as the program runs.
    return linha != kTabela.end() ? &*linha : nullptr;
}

// Works from the row alone, so a caller that has only an ID goes through DefinicaoDe first and
// checks for null, as a reference cannot stand for a missing row. The level is part of the result:
// moving an event from Aviso to Erro changes its code although its ID stays the same, and the
// message table must then carry the message under the new code.
std::uint32_t CodigoDaMensagem(const DefinicaoDoEvento& definicao) {
    // Starts at informational, which a row keeps unless one of the two tests below raises it. A
    // level that neither test names would also be coded as 1, so a new level with a severity of
    // its own needs a test here.
    std::uint32_t severidade = 1;
    if (definicao.nivel == NivelDoEvento::Aviso) severidade = 2;
    if (definicao.nivel == NivelDoEvento::Erro) severidade = 3;
    // The shift is done before the or, and the unsigned type has room for the largest severity, 3
    // << 30 = 0xC0000000. An ID of 1000 (0x3E8) gives 0x400003E8 as Informacao, one of 2000
    // (0x7D0) gives 0x800007D0 as Aviso, and one of 3000 (0xBB8) gives 0xC0000BB8 as Erro. The ID
    // has to stay within the low 16 bits, since higher ones belong to other fields of a Windows
    // message identifier.
    return severidade << 30 | static_cast<std::uint32_t>(definicao.id);
}

}  // namespace plataforma
