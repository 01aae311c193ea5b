#include "senha/ArquivoSenha.h"

#include <algorithm>
#include <span>

#include "platform/Cripto.h"
#include "platform/Texto.h"

namespace senha {

namespace {

// The prefix ends in its own '$', so once it is removed InterpretarRegistro has just two
// separators left to find.
constexpr std::string_view kPrefixo = "pbkdf2-sha256$";
constexpr std::string_view kFimDeLinha = "\r\n";
// Far more than the longest record (about 120 bytes): a larger file is damaged, and only
// this much of it is ever read.
constexpr std::size_t kMaiorArquivo = 512;

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case included: the format has one spelling
}

// Exactly 2 * N lower-case hex digits.
template <std::size_t N>
bool LerHex(std::string_view texto, std::array<std::uint8_t, N>& bytes) {
    // Tested first, so that the indices below stay inside the text: a 16-byte salt needs exactly
    // 32 digits.
    if (texto.size() != 2 * N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int alto = ValorHex(texto[2 * i]);
        const int baixo = ValorHex(texto[2 * i + 1]);
        // The bytes before a bad digit are already written by now, so a caller must discard the
        // array when the result is false.
        if (alto < 0 || baixo < 0) return false;
        // The first digit is the high half: "a3" gives 10 << 4 | 3 = 163.
        bytes[i] = static_cast<std::uint8_t>(alto << 4 | baixo);
    }
    return true;
}

// Plain decimal digits, no sign, no leading zero, within the accepted range.
std::optional<std::uint32_t> LerIteracoes(std::string_view texto) {
    // Eight digits at most keep the value below 100,000,000, so the 32-bit sum cannot overflow
    // before the range is checked.
    if (texto.empty() || texto.size() > 8 || texto[0] == '0') return std::nullopt;
    std::uint32_t valor = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9') return std::nullopt;
        valor = valor * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (valor < kIteracoesMinimas || valor > kIteracoesMaximas) return std::nullopt;
    return valor;
}

// Takes only the salt, the count and the size of the hash from the record, so CriarRegistro can
// call it before the hash is filled in.
std::vector<std::uint8_t> Derivar(const std::wstring& senha, const RegistroSenha& registro) {
    return plataforma::Pbkdf2Sha256(plataforma::ParaUtf8(senha), registro.sal, registro.iteracoes,
                                    registro.hash.size());
}

}  // namespace

std::wstring CaminhoArquivoSenha(const std::wstring& pasta) {
    if (pasta.empty() || pasta.back() == L'\\' || pasta.back() == L'/') {
        return pasta + kNomeArquivoSenha;
    }
    return pasta + L'\\' + kNomeArquivoSenha;
}

std::wstring CaminhoArquivoSenha(plataforma::Processos& processos) {
    return CaminhoArquivoSenha(processos.PastaDoExecutavel());
}

std::string SerializarRegistro(const RegistroSenha& registro) {
    std::string linha(kPrefixo);
    linha += plataforma::Decimal<char>(registro.iteracoes);
    linha += '$';
    linha += plataforma::Hex(registro.sal);
    linha += '$';
    linha += plataforma::Hex(registro.hash);
    linha += kFimDeLinha;
    return linha;
}

std::optional<RegistroSenha> InterpretarRegistro(std::string_view conteudo) {
    // Copies made by scripts may carry a UTF-8 byte order mark, or LF for the line end.
    if (conteudo.starts_with(plataforma::kMarcaUtf8))
        conteudo.remove_prefix(plataforma::kMarcaUtf8.size());
    // CR LF is tried before LF alone; otherwise the CR would stay behind the hash and break its
    // length.
    if (conteudo.ends_with(kFimDeLinha)) {
        conteudo.remove_suffix(kFimDeLinha.size());
    } else if (conteudo.ends_with('\n')) {
        conteudo.remove_suffix(1);
    }
    if (!conteudo.starts_with(kPrefixo)) return std::nullopt;
    conteudo.remove_prefix(kPrefixo.size());

    const auto cifrao1 = conteudo.find('$');
    if (cifrao1 == std::string_view::npos) return std::nullopt;
    // For "600000$salt$hash" the first '$' is at 6 and the second at 39, which leaves 39 - 6 - 1 =
    // 32 characters for the salt.
    const auto cifrao2 = conteudo.find('$', cifrao1 + 1);
    if (cifrao2 == std::string_view::npos) return std::nullopt;

    RegistroSenha registro;
    const auto iteracoes = LerIteracoes(conteudo.substr(0, cifrao1));
    if (!iteracoes) return std::nullopt;
    registro.iteracoes = *iteracoes;
    // Anything after the hash (another '$', a second line, stray bytes) breaks its length.
    if (!LerHex(conteudo.substr(cifrao1 + 1, cifrao2 - cifrao1 - 1), registro.sal) ||
        !LerHex(conteudo.substr(cifrao2 + 1), registro.hash)) {
        return std::nullopt;
    }
    return registro;
}

RegistroSenha CriarRegistro(const std::wstring& senha, std::uint32_t iteracoes) {
    RegistroSenha registro;
    registro.iteracoes = iteracoes;
    // The salt has to be in the record before Derivar runs, because it is read from there.
    const auto sal = plataforma::BytesAleatorios(registro.sal.size());
    std::copy(sal.begin(), sal.end(), registro.sal.begin());
    const auto hash = Derivar(senha, registro);
    std::copy(hash.begin(), hash.end(), registro.hash.begin());
    return registro;
}

bool RegistroConfere(const RegistroSenha& registro, const std::wstring& digitada) {
    // The record's own count is used, so files written with a count other than kIteracoesNovas
    // still verify.
    return IguaisEmTempoConstante(Derivar(digitada, registro), registro.hash);
}

std::optional<RegistroSenha> LerRegistro(plataforma::Arquivos& arquivos, const std::wstring& caminho) {
    std::string conteudo;
    try {
        const auto fonte = arquivos.AbrirLeitura(caminho);
        char bloco[256];
        while (conteudo.size() <= kMaiorArquivo) {
            const std::size_t lidos = fonte->Ler(bloco, sizeof bloco);
            if (lidos == 0) break;
            conteudo.append(bloco, lidos);
        }
    } catch (const plataforma::ErroES&) {
        return std::nullopt;
    }
    if (conteudo.size() > kMaiorArquivo) return std::nullopt;
    return InterpretarRegistro(conteudo);
}

void GravarSenhaEm(plataforma::Arquivos& arquivos, const std::wstring& caminho,
                   const std::wstring& senha) {
    arquivos.GravarAtomico(caminho, SerializarRegistro(CriarRegistro(senha)));
}

void GravarSenha(plataforma::Arquivos& arquivos, plataforma::Processos& processos,
                 const std::wstring& senha) {
    GravarSenhaEm(arquivos, CaminhoArquivoSenha(processos), senha);
}

bool SenhaGuardada::Confere(const std::wstring& digitada) const noexcept {
    try {
        const auto registro = LerRegistro(arquivos_, CaminhoArquivoSenha(processos_));
        return registro && RegistroConfere(*registro, digitada);
    } catch (...) {
        // The cryptography failed, or memory ran out: no access, and no error out of a check.
        return false;
    }
}

}  // namespace senha
