#include "estado/Estado.h"

#include <algorithm>
#include <optional>

#include "atualizacao/CodigosDeSaida.h"
#include "atualizacao/Companheiro.h"
#include "atualizacao/ConfiancaDaInstalacao.h"
#include "atualizacao/EditoresConfiaveis.h"
#include "atualizacao/LeitorDoServidor.h"
#include "atualizacao/MesmaVersao.h"
#include "atualizacao/PreparaAtualizacao.h"
#include "config/ArquivoConfig.h"
#include "platform/Caminhos.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"

namespace estado {

namespace {

struct TextoDoVeredito {
    Veredito veredito;
    const wchar_t* codigo;
    const wchar_t* descricao;
};

constexpr TextoDoVeredito kTextos[] = {
    {Veredito::EmDia, L"EmDia", L"Em dia"},
    {Veredito::Desatualizado, L"Desatualizado", L"Desatualizado: será atualizado no próximo início"},
    {Veredito::SemCopiaLocal, L"SemCopiaLocal", L"Sem cópia local: será copiado no próximo início"},
    {Veredito::SemCopiaNoServidor, L"SemCopiaNoServidor", L"Arquivo não encontrado no servidor"},
    {Veredito::ServidorInacessivel, L"ServidorInacessivel", L"Servidor inacessível"},
    {Veredito::ServidorForaDaSessao, L"ServidorForaDaSessao",
     L"Servidor inacessível nesta sessão de rede (sem credenciais para o servidor)"},
    {Veredito::PastaRecusada, L"PastaRecusada", L"Pasta local recusada"},
};

const TextoDoVeredito& TextoDe(Veredito veredito) {
    return *std::ranges::find(kTextos, veredito, &TextoDoVeredito::veredito);
}

// Time and size from the entry, and the version; the content is not read.
Copia Olhar(plataforma::Arquivos& arquivos, plataforma::RecursosDeVersao& versoes, const std::wstring& caminho) {
    Copia copia;
    copia.existe = arquivos.ArquivoExiste(caminho);
    if (!copia.existe) return copia;
    try {
        copia.dados = arquivos.LerDados(caminho);
    } catch (const plataforma::ErroES& erro) {
        copia.erro = plataforma::MensagemDe(erro);
    }
    copia.versao = versoes.VersaoDoArquivo(caminho);
    return copia;
}

// The local copy's content, through one handle that leaves a launch free to set the copy aside
// or replace it meanwhile: its hash and, with the publisher check on, what a launch's check
// would say of it. True when that check would refuse to start it.
bool Examinar(plataforma::Arquivos& arquivos, const std::optional<EditoresConfiaveis>& editores,
              const std::wstring& caminho, Copia& copia) {
    Julgamento julgamento;
    try {
        const auto arquivo = arquivos.AbrirParaExame(caminho);
        copia.sha256 = plataforma::DeUtf8(plataforma::Hex(plataforma::Sha256(*arquivo)));
        if (editores) julgamento = Julgar(*editores, arquivo->Verificar());
    } catch (const plataforma::ErroES& erro) {
        if (copia.erro.empty()) copia.erro = plataforma::MensagemDe(erro);
        julgamento.falha = plataforma::FalhaDoErro(erro);
    }
    if (!editores) return false;
    copia.assinante = julgamento.assunto;
    copia.impressaoDoAssinante = plataforma::DeUtf8(julgamento.impressao);
    copia.assinatura = VereditoEmPalavras(julgamento.veredito);
    return !julgamento.confiavel();
}

// What the report reads of the server for one module: the module's folder and its copy.
struct LadoDoServidor {
    bool pastaExiste = true;
    Copia copia;
};

// The server's side of one module: the module's folder and its copy, read by the reader
// that a launch's refresh uses, within a launch's own wait for the server in all.
std::optional<LadoDoServidor> LerLadoDoServidor(LeitorDoServidor& leitor, plataforma::RecursosDeVersao& versoes,
                                                const std::wstring& caminho) {
    return leitor.Ler<LadoDoServidor>([&versoes, caminho](plataforma::Arquivos& arquivos, LadoDoServidor& lido) {
        const std::wstring pasta = plataforma::PastaDe(caminho);
        lido.pastaExiste = pasta.empty() || arquivos.PastaExiste(pasta);
        if (lido.pastaExiste) lido.copia = Olhar(arquivos, versoes, caminho);
    });
}

// The verdict for a module whose local folder may be used. The server folder is looked at
// first, so that a share out of reach is not taken for a module that is missing.
void Julgar(bool sessaoDeRede, Modulo& modulo, bool pastaDoServidorExiste) {
    if (!pastaDoServidorExiste)
        modulo.veredito = sessaoDeRede ? Veredito::ServidorForaDaSessao : Veredito::ServidorInacessivel;
    else if (!modulo.servidor.existe)
        modulo.veredito = Veredito::SemCopiaNoServidor;
    else if (!modulo.servidor.dados) {
        modulo.veredito = Veredito::ServidorInacessivel;
        modulo.detalhe = modulo.servidor.erro;
    } else if (!modulo.local.existe)
        modulo.veredito = Veredito::SemCopiaLocal;
    else if (!modulo.local.dados || !MesmaVersao(*modulo.local.dados, *modulo.servidor.dados))
        modulo.veredito = Veredito::Desatualizado;  // a local entry that cannot be read is copied over
    else
        modulo.veredito = Veredito::EmDia;
}

}  // namespace

std::wstring_view CodigoDoVeredito(Veredito veredito) { return TextoDe(veredito).codigo; }
std::wstring_view DescricaoDoVeredito(Veredito veredito) { return TextoDe(veredito).descricao; }

EstadoDaMaquina LerEstado(const plataforma::Servicos& sistema) {
    EstadoDaMaquina estado;
    estado.versaoDoZarpar = ZARPAR_VERSAO;  // from the build, as the version resource has it
    estado.pastaDoZarpar = sistema.processos.PastaDoExecutavel();
    estado.caminhoConfig = config::CaminhoConfig(sistema.processos);
    estado.sessaoDeRede = sistema.sessao.SessaoDeRede();
    // Judged as the night run judges it, whoever asks: the folder is held while it is read.
    InstalacaoJulgada instalacao =
        JulgarInstalacao(sistema.processos, sistema.descritores, sistema.sessao.ComDireitosDeAdministrador());
    estado.instalacaoInsegura = std::move(instalacao.recusa);

    // Prepared as a launch prepares, but nothing missing is made; the local folder is held while
    // the local copies are read, and refused as a launch would refuse it.
    Preparacao preparada = PrepararAtualizacao(sistema, Modo::Relatorio);
    // Every program the night run keeps current, the companion that a refresh brings along too.
    const std::vector<std::wstring> programas = ProgramasMantidos(preparada.ajustes);
    // With config.txt unreadable no setting is shown: they were never put together.
    const bool ilegivel =
        preparada.recusaDosAjustes && preparada.recusaDosAjustes->motivo == MotivoDaRecusa::ConfigIlegivel;
    if (!ilegivel) estado.ajustes = std::move(preparada.ajustes);
    estado.pastaLocal = preparada.pastaLocal;
    estado.pastaServidor = preparada.pastaServidor;
    if (preparada.recusaDosAjustes) {
        estado.problema = preparada.recusaDosAjustes->texto;
        estado.saida = CodigoDeSaida(*preparada.recusaDosAjustes);
        return estado;
    }
    const std::wstring& linhaLocal = estado.ajustes.pastaLocal.valor;
    const PastaLocalPreparada& local = preparada.local;
    const bool criadaNoInicio = NomeiaVariavel(linhaLocal);  // a launch makes its missing levels
    LeitorDoServidor servidor(sistema.arquivos, sistema.tempo, preparada.acesso.espera);
    estado.saida = kSaidaTudoEmDia;
    for (const std::wstring& programa : programas) {
        Modulo& modulo = estado.modulos.emplace_back();
        modulo.programa = programa;
        std::optional<LadoDoServidor> ladoDoServidor;
        if (!preparada.recusaDoServidor) {
            ladoDoServidor = LerLadoDoServidor(servidor, sistema.versoes, estado.pastaServidor + programa);
            if (ladoDoServidor) modulo.servidor = ladoDoServidor->copia;
        }
        if (preparada.recusaDaPasta) {
            modulo.veredito = Veredito::PastaRecusada;
            modulo.detalhe = preparada.recusaDaPasta->texto;
            continue;
        }
        modulo.local = Olhar(sistema.arquivos, sistema.versoes, local.pasta + programa);
        // A copy that the next launch would refuse to start fails the report.
        const bool recusada =
            modulo.local.existe && Examinar(sistema.arquivos, preparada.editores, local.pasta + programa, modulo.local);
        modulo.afastadasEmUso = sistema.arquivos.AfastadasEmUso(local.pasta + programa);
        if (preparada.recusaDoServidor) {
            modulo.veredito = Veredito::ServidorInacessivel;
            modulo.detalhe = preparada.recusaDoServidor->texto;
        } else if (!ladoDoServidor) {
            modulo.veredito = Veredito::ServidorInacessivel;
            modulo.detalhe =
                L"O servidor não respondeu em " + plataforma::Decimal(preparada.acesso.espera.count()) + L" s.";
        } else {
            Julgar(estado.sessaoDeRede, modulo, ladoDoServidor->pastaExiste);
        }
        // A missing folder named without a variable is made by nobody: no copy can land there.
        const std::wstring pastaDoModulo = plataforma::PastaDe(local.pasta + programa);
        if (modulo.veredito == Veredito::SemCopiaLocal && !criadaNoInicio && !pastaDoModulo.empty() &&
            !sistema.arquivos.PastaExiste(pastaDoModulo))
            modulo.detalhe = L"A pasta local " + pastaDoModulo + L" não existe: nenhuma cópia pode ser feita nela.";
        if (modulo.veredito != Veredito::EmDia || recusada) estado.saida = kSaidaModuloFalhou;
    }
    if (preparada.recusaDaPasta) estado.saida = CodigoDeSaida(*preparada.recusaDaPasta);
    if (!estado.instalacaoInsegura.empty() && estado.saida == kSaidaTudoEmDia) estado.saida = kSaidaModuloFalhou;
    return estado;
}

}  // namespace estado
