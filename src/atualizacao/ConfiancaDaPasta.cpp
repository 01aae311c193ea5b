#include "atualizacao/ConfiancaDaPasta.h"

#include <optional>

#include "platform/Falha.h"
#include "platform/Texto.h"

namespace {

using plataforma::Quem;
using plataforma::SegurancaDaPasta;
namespace direitos = plataforma::direitos;

// What lets somebody put a program in a folder, take one out, or swap the folder itself.
constexpr std::uint32_t kMudamAPasta = direitos::kAdicionarArquivo | direitos::kAdicionarPasta |
                                       direitos::kApagarFilhos | direitos::kApagar |
                                       direitos::kMudarAcessos | direitos::kMudarDono;
// What lets somebody change a program once it is in a folder, through the rights it inherits.
constexpr std::uint32_t kMudamArquivos = direitos::kEscrever | direitos::kAcrescentar | direitos::kApagar |
                                         direitos::kMudarAcessos | direitos::kMudarDono;
// What lets somebody create or delete an entry of a folder, directly or through its list.
constexpr std::uint32_t kMudamEntradas = direitos::kAdicionarArquivo | direitos::kAdicionarPasta |
                                         direitos::kApagarFilhos | direitos::kMudarAcessos |
                                         direitos::kMudarDono;

bool DaAdministracao(std::optional<Quem> dono) {
    return dono == Quem::Sistema || dono == Quem::Administradores;
}

// The folder's owner and list; none, with the reason in motivo, when they cannot be read.
std::optional<SegurancaDaPasta> Ler(const std::wstring& pasta, const plataforma::PastaAberta& aberta,
                                    std::wstring& motivo) {
    try {
        return aberta.LerSeguranca();
    } catch (const plataforma::ErroES& erro) {
        motivo = L"não foi possível saber a quem pertence " + pasta + L" (" + plataforma::MensagemDe(erro) + L").";
        return std::nullopt;
    }
}

}  // namespace

std::wstring MotivoContraPastaPropria(const std::wstring& pasta, const plataforma::PastaAberta& aberta) {
    if (aberta.PontoDeReparse())
        return pasta + L" não é uma pasta, mas uma junção ou um link simbólico para outro lugar.";
    std::wstring motivo;
    const std::optional<SegurancaDaPasta> seguranca = Ler(pasta, aberta, motivo);
    if (!seguranca) return motivo;
    if (!seguranca->dono) return pasta + L" não tem dono.";
    if (*seguranca->dono == Quem::Outro)
        return pasta + L" pertence a outro usuário, não a você, ao sistema ou aos administradores.";
    if (!seguranca->acessos) return pasta + L" não tem lista de acesso: qualquer um pode mudá-la.";
    if (DireitosDeOutros(*seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores}) & kMudamAPasta)
        return pasta + L" deixa outros usuários criarem ou apagarem arquivos nela.";
    if (DireitosDeOutros(*seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores},
                         plataforma::Alcance::SeusArquivos) &
        kMudamArquivos)
        return pasta + L" deixa outros usuários mudarem os arquivos que forem postos nela.";
    return {};
}

std::wstring MotivoContraPassagem(const std::wstring& pasta, const plataforma::PastaAberta& aberta,
                                  const std::wstring& nomeDoPai, const plataforma::PastaAberta* pai) {
    if (!aberta.PontoDeReparse()) return {};
    std::wstring motivo;
    const std::optional<SegurancaDaPasta> seguranca = Ler(pasta, aberta, motivo);
    if (!seguranca) return motivo;
    if (DaAdministracao(seguranca->dono)) return {};
    const std::optional<SegurancaDaPasta> doPai = pai ? Ler(nomeDoPai, *pai, motivo) : std::nullopt;
    if (!motivo.empty()) return motivo;
    if (doPai && DaAdministracao(doPai->dono) &&
        !(DireitosDeOutros(*doPai, {Quem::Sistema, Quem::Administradores}) & kMudamEntradas))
        return {};
    return pasta + L" é uma junção ou um link simbólico que um usuário comum pode ter posto ali.";
}
