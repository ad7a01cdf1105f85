// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "maintenance/Installateurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ReglagesSysteme.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"
#include "platform/rtl/Processus.h"

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

const QLatin1String Prefixe("ZovRivura-");
const QLatin1String Suffixe("-installation.exe");
// The Debian package: "zovrivura_<version>_<architecture>.deb".
const QLatin1String PrefixeDebian("zovrivura_");
const QLatin1String SuffixeDebian(".deb");

bool EstPaquetDebian(const QString& nom) { return nom.endsWith(SuffixeDebian, Qt::CaseInsensitive); }

// The system's package installer and its arguments before the package's
// version and path: the package's own installer as root through polkit,
// whose action (paquet/polkit) asks an administrator's password. Test seam:
// another program. Empty arguments: the package's installer.
struct TxInstallateurPaquets {
    QString Programme = QStringLiteral("/usr/bin/pkexec");
    QStringList Arguments;
    bool Defini = false;
};

TxInstallateurPaquets& InstallateurPaquets()
{
    static TxInstallateurPaquets i;
    return i;
}

// pkexec's own exit codes: the authentication dialog dismissed; not
// authorised, or no authorisation could be asked.
constexpr int PkexecAnnule = 126;
constexpr int PkexecRefuse = 127;
// The package's installer refused the package (zov-installer-paquet).
constexpr int PaquetRefuse = 3;

// pkexec's lines when no authentication agent could ask anyone: none runs
// in the session, and it has no terminal for its own textual one.
bool SansAgent(const QString& ligne)
{
    return ligne.contains(QLatin1String("textual authentication agent"), Qt::CaseInsensitive)
        || ligne.contains(QLatin1String("no authentication agent"), Qt::CaseInsensitive);
}

// The authentication agent the package recommends first (lxpolkit, GTK):
// it runs under any desktop and under a window manager alone, where nothing
// starts it (its autostart entry is hidden, a window manager reads none).
// Started by the program when pkexec found no agent in the session.
struct TxAgentAuthentification {
    QString Programme = QStringLiteral("/usr/bin/lxpolkit");
    QString Paquet = QStringLiteral("lxpolkit");
};

TxAgentAuthentification& Agent()
{
    static TxAgentAuthentification a;
    return a;
}

// pkexec says « Not authorized » alike for a password refused and for a rule
// that refuses the account: polkit, asked without interaction for the same
// action and this process, tells them apart (pkcheck: 1 refused outright, 2
// would ask a password). Test seam: another program.
QString& VerificateurAutorisation()
{
    static QString p = QStringLiteral("/usr/bin/pkcheck");
    return p;
}
const QLatin1String ActionInstallation("fr.zovrivura.installer-paquet");
constexpr int PkcheckRefuse = 1;

// True when polkit refuses this process the installation without asking anyone.
bool RefusSansQuestion()
{
    const int code = ExecuterEtAttendre(VerificateurAutorisation(),
                                        {QStringLiteral("--action-id"), ActionInstallation, QStringLiteral("--process"),
                                         QString::number(::getpid())},
                                        [](const QString&) {});
    return code == PkcheckRefuse;
}

// How long an agent just started may take to register with polkit, asked again each second.
constexpr int EssaisAgent = 5;

// Main thread: the installer recorded for the exit.
QString& Enregistre()
{
    static QString c;
    return c;
}

QString NomSeul(const QString& chemin)
{
    const qsizetype i = std::max({chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'), chemin.lastIndexOf(u':')});
    return chemin.mid(i + 1);
}

// The maker's name as its code-signing certificate gives it, when the
// machine's settings do not name another.
const char EditeurParDefaut[] = "Zov Ravovuvovori";

TxBornesTelechargement& Bornes()
{
    static TxBornesTelechargement b;
    return b;
}

// The part of a download's request its bounds decide.
void Borner(net::TxRequeteHttp& q, qint64 octets)
{
    const TxBornesTelechargement& b = Bornes();
    q.DelaiConnexionMs = 8000;
    q.DelaiMs = b.DelaiMs(octets);
    q.VitesseMin = b.VitesseMin;
    q.FenetreVitesseS = b.FenetreS;
}

// The signature beside a fetched file: at most this many bytes.
constexpr qint64 TailleMaxSignature = qint64(1) << 20;

struct LibererBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LibererCms {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
struct LibererX509 {
    void operator()(X509* x) const { X509_free(x); }
};
struct LibererStore {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct LibererPile {
    void operator()(STACK_OF(X509)* p) const { sk_X509_pop_free(p, X509_free); }
};

QByteArray LireTout(const QString& chemin, qint64 max)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly) || f.size() > max)
        return {};
    return f.readAll();
}

QString NomCommun(X509* x)
{
    X509_NAME* nom = X509_get_subject_name(x);
    const int i = X509_NAME_get_index_by_NID(nom, NID_commonName, -1);
    if (i < 0)
        return {};
    ASN1_STRING* d = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nom, i));
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, d);
    if (n < 0)
        return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return r;
}

// Signed: the detached signature verifies over the file (the signer's own
// certificate taken from the signature). Maker: it also chains to the
// maker's certificate, the only one of the store.
struct TxVerdictSignature {
    bool Presente = false; // a signature lies beside the file, valid or not
    bool Signe = false;
    bool Editeur = false;
    QString Signataire;
};

TxVerdictSignature VerifierSignature(const QString& chemin)
{
    TxVerdictSignature v;
    const QFileInfo fichierSig(chemin + QStringLiteral(".sig"));
    v.Presente = fichierSig.exists() || fichierSig.isSymLink();
    const QByteArray sig = LireTout(chemin + QStringLiteral(".sig"), TailleMaxSignature);
    if (sig.isEmpty() || !QFileInfo::exists(chemin))
        return v;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sig.constData());
    std::unique_ptr<CMS_ContentInfo, LibererCms> cms(d2i_CMS_ContentInfo(nullptr, &p, long(sig.size())));
    if (!cms)
        return v;
    const QByteArray fichier = QFile::encodeName(chemin);
    auto contenu = [&] { return std::unique_ptr<BIO, LibererBio>(BIO_new_file(fichier.constData(), "rb")); };
    {
        auto donnees = contenu();
        if (!donnees || CMS_verify(cms.get(), nullptr, nullptr, donnees.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1) {
            ERR_clear_error();
            return v;
        }
    }
    v.Signe = true;
    std::unique_ptr<STACK_OF(X509), LibererPile> signataires(CMS_get0_signers(cms.get()));
    if (signataires && sk_X509_num(signataires.get()) > 0)
        v.Signataire = NomCommun(sk_X509_value(signataires.get(), 0));
    // get0: the certificates belong to the signature; release the stack only.
    sk_X509_free(signataires.release());

    const TxAncreMiseAJour ancre = AncreMiseAJour();
    if (ancre.Certificat.isEmpty() || !ancre.Refus.isEmpty())
        return v;
    const QByteArray chemPem = QFile::encodeName(ancre.Certificat);
    std::unique_ptr<BIO, LibererBio> bio(BIO_new_file(chemPem.constData(), "r"));
    if (!bio)
        return v;
    std::unique_ptr<X509, LibererX509> editeur(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<X509_STORE, LibererStore> magasin(X509_STORE_new());
    if (!editeur || !magasin || X509_STORE_add_cert(magasin.get(), editeur.get()) != 1) {
        ERR_clear_error();
        return v;
    }
    // The maker's certificate is the anchor itself, whoever issued it.
    X509_STORE_set_flags(magasin.get(), X509_V_FLAG_PARTIAL_CHAIN);
    X509_STORE_set_purpose(magasin.get(), X509_PURPOSE_ANY);
    auto donnees = contenu();
    v.Editeur = donnees && CMS_verify(cms.get(), nullptr, magasin.get(), donnees.get(), nullptr, CMS_BINARY) == 1;
    ERR_clear_error();
    return v;
}

bool EgalAscii(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0 && a.size() == b.size(); }

// A private folder (0700) under the temporary folder, holding the copy to run.
QString DossierPrive()
{
    QByteArray modele = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zov-installateur-XXXXXX"));
    if (!::mkdtemp(modele.data()))
        return {};
    return QFile::decodeName(modele);
}

bool Copier(const QString& source, const QString& cible)
{
    QFile::remove(cible);
    return QFile::copy(source, cible);
}

// apt's progress line (APT::Status-Fd): "pmstatus:<paquet>:<pour cent>:<texte>".
bool LireAvancementApt(const QString& ligne, int& pourCent)
{
    if (!ligne.startsWith(QLatin1String("pmstatus:")) && !ligne.startsWith(QLatin1String("dlstatus:")))
        return false;
    const QStringList champs = ligne.split(u':');
    bool ok = false;
    pourCent = champs.size() >= 4 ? int(champs[2].toDouble(&ok)) : 0;
    return true;
}

// The outcome of the installer's exit code, in the person's words.
void Conclure(TxIssueInstallation& r, bool paquet, const QString& partage, bool sansAgent, bool agentLance, bool regle)
{
    const QString v = VersionAffichable(r.Version);
    const QString derniere = r.DerniereLigne.isEmpty() ? Traduire(QStringLiteral("sans message")) : r.DerniereLigne;
    if (r.Code == 0) {
        r.Genre = TxGenreInstallation::giInstallee;
        r.Message = Format(Traduire(QStringLiteral("La version %s est installée sur ce poste : relancez le programme.")), {v});
    } else if (paquet && r.Code == PkexecAnnule) {
        r.Genre = TxGenreInstallation::giRefusee;
        // The person closed the agent's window: nobody was refused.
        r.Message = Format(Traduire(QStringLiteral("La demande d'autorisation a été fermée sans mot de passe : la version %s "
                                                   "n'est pas installée. Relancez l'installation quand un administrateur du "
                                                   "poste peut donner le sien.")),
                           {v});
    } else if (paquet && r.Code == PkexecRefuse && sansAgent) {
        r.Genre = TxGenreInstallation::giEchec;
        const QString agent = Agent().Paquet;
        r.Message = agentLance
            ? Format(Traduire(QStringLiteral("Personne n'a pu être interrogé : l'agent d'authentification %s, la fenêtre où un "
                                             "administrateur du poste donne son mot de passe, n'a pas pu s'ouvrir dans cette "
                                             "session (une session ouverte sans l'écran de connexion du poste). La version %s "
                                             "n'est pas installée. Un administrateur du poste l'installe en tapant en root "
                                             "« apt-get install %s », ou ouvre une session par l'écran de connexion puis "
                                             "relance l'installation.")),
                     {agent, v, partage})
            : Format(Traduire(QStringLiteral("Personne n'a pu être interrogé : cette session n'a pas d'agent d'authentification, "
                                             "la fenêtre où un administrateur du poste donne son mot de passe. La version %s "
                                             "n'est pas installée. Un administrateur du poste l'installe en tapant en root "
                                             "« apt-get install %s », ou installe l'agent %s (« apt-get install %s »), que le "
                                             "programme ouvre lui-même, puis relance l'installation.")),
                     {v, partage, agent, agent});
    } else if (paquet && r.Code == PkexecRefuse && regle) {
        r.Genre = TxGenreInstallation::giRefusee;
        // pkexec's English line stays in the screen's journal, not in the sentence.
        r.Message = Format(Traduire(QStringLiteral("Le poste refuse cette installation à votre compte, sans demander de mot "
                                                   "de passe (une règle de polkit posée par son administrateur) : la version "
                                                   "%s n'est pas installée. Un administrateur du poste l'installe, ou donne ce "
                                                   "droit à votre compte.")),
                           {v});
    } else if (paquet && r.Code == PkexecRefuse) {
        r.Genre = TxGenreInstallation::giRefusee;
        // Some agents (lxpolkit) answer a window closed as a password refused.
        r.Message = Format(Traduire(QStringLiteral("Le mot de passe n'a pas été accepté, ou la fenêtre qui le demande a été "
                                                   "fermée sans lui : la version %s n'est pas installée. Relancez "
                                                   "l'installation et donnez le mot de passe d'un administrateur du poste.")),
                           {v});
    } else if (paquet && r.Code == PaquetRefuse) {
        r.Genre = TxGenreInstallation::giEchec;
        r.Message = Format(Traduire(QStringLiteral("Le paquet est refusé à l'installation (%s) : la version %s n'est pas "
                                                   "installée. Récupérez-le à nouveau depuis l'écran « Mise à jour du "
                                                   "logiciel ».")),
                           {derniere, v});
    } else if (paquet) {
        r.Genre = TxGenreInstallation::giEchec;
        r.Message = Format(Traduire(QStringLiteral("L'installation de la version %s a échoué (%s ; code %d). Réessayez quand "
                                                   "aucune autre installation ne tourne sur le poste ; si l'échec revient, un "
                                                   "administrateur du poste lance « apt-get install %s » et lit ce qu'apt "
                                                   "répond.")),
                           {v, derniere, r.Code, partage});
    } else {
        r.Genre = TxGenreInstallation::giEchec;
        r.Message = Format(Traduire(QStringLiteral("L'installateur de la version %s a échoué (%s ; code %d) : rien n'est "
                                                   "installé.")),
                           {v, derniere, r.Code});
    }
}

// Copies the installer and its signature into a private folder, examines
// the copy against the sidecar of the shared file and, when ready, runs its
// installer as a child waited for; the folder goes afterwards.
TxIssueInstallation InstallerCopieVerifiee(const QString& chemin, const TxSurAvancement& avancement)
{
    TxIssueInstallation r;
    r.Version = TxMiseAJour::VersionDuFichier(chemin);
    const auto echec = [&](const QString& message) {
        r.Genre = TxGenreInstallation::giEchec;
        r.Message = message;
        return r;
    };
    const QString prive = DossierPrive();
    if (prive.isEmpty())
        return echec(Format(Traduire(QStringLiteral("Le dossier privé de l'installateur n'a pas pu être créé : %s")),
                            {QString::fromLocal8Bit(std::strerror(errno))}));
    // Whatever follows, the copy does not outlive the attempt.
    struct Effacer {
        QString Dossier;
        ~Effacer() { QDir(Dossier).removeRecursively(); }
    } effacer{prive};
    const QString copie = prive + u'/' + QFileInfo(chemin).fileName();
    if (!Copier(chemin, copie))
        return echec(Format(Traduire(QStringLiteral("L'installateur n'a pas pu être copié : %s")), {chemin}));
    if (QFileInfo::exists(chemin + QStringLiteral(".sig")))
        Copier(chemin + QStringLiteral(".sig"), copie + QStringLiteral(".sig"));
    ::chmod(QFile::encodeName(copie).constData(), 0700);
    const TxEtatFichier etat = TxMiseAJour::Examiner(copie, TxMiseAJour::LireEmpreinte(chemin));
    if (!etat.Pret)
        return echec(Format(Traduire(QStringLiteral("L'installateur n'est pas prêt : %s")), {etat.Message}));
    // A Debian package is handed to the package's installer as root; an
    // installer program runs itself.
    const bool paquet = EstPaquetDebian(copie);
    const TxInstallateurPaquets& systeme = InstallateurPaquets();
    const QString programme = paquet ? systeme.Programme : copie;
    const QStringList arguments = paquet ? (systeme.Defini ? systeme.Arguments : QStringList{TxMiseAJour::AideInstallation()})
                                               + QStringList{r.Version, copie}
                                         : QStringList();
    const QString v = VersionAffichable(r.Version);
    if (avancement)
        avancement(paquet ? Format(Traduire(QStringLiteral("La %s attend l'autorisation d'un administrateur…")), {v})
                          : Format(Traduire(QStringLiteral("Installation de la %s…")), {v}));
    QStringList dernieres;
    QString premiere;
    bool sansAgent = false;
    int systemeCode = 0;
    QString raison;
    const auto executer = [&] {
        dernieres.clear();
        premiere.clear();
        sansAgent = false;
        return ExecuterEtAttendre(programme, arguments, [&](const QString& brute) {
            const QString ligne = brute.trimmed();
            int pourCent = 0;
            if (LireAvancementApt(ligne, pourCent)) {
                if (avancement)
                    avancement(Format(Traduire(QStringLiteral("Installation de la %s : %d %%")), {v, pourCent}));
                return;
            }
            if (ligne.isEmpty())
                return;
            if (premiere.isEmpty())
                premiere = ligne;
            sansAgent = sansAgent || SansAgent(ligne);
            dernieres << ligne;
            if (dernieres.size() > 8)
                dernieres.removeFirst();
        }, &raison, &systemeCode);
    };
    r.Code = executer();
    // No agent in the session (a window manager alone): the recommended one
    // is started, then asked again while it registers.
    bool agentLance = false;
    if (paquet && r.Code == PkexecRefuse && sansAgent && QFileInfo(Agent().Programme).isExecutable()) {
        agentLance = LancerDetache(Agent().Programme, {});
        for (int k = 0; agentLance && k < EssaisAgent && r.Code == PkexecRefuse && sansAgent; ++k) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            r.Code = executer();
        }
    }
    if (r.Code < 0) {
        if (systemeCode == EACCES || systemeCode == EPERM)
            return echec(Traduire(QStringLiteral("Le système a refusé le lancement (autorisation refusée ou annulée).")));
        if (paquet && systemeCode == ENOENT)
            return echec(Format(Traduire(QStringLiteral("%s est introuvable : sans lui, le paquet ne peut pas être installé avec "
                                                        "l'autorisation d'un administrateur. Installez le paquet pkexec.")),
                                {programme}));
        return echec(Format(Traduire(QStringLiteral("Le système n'a pas pu lancer %s (erreur système %d).")), {programme, systemeCode}));
    }
    r.DerniereLigne = dernieres.isEmpty() ? QString() : dernieres.last();
    // pkexec's refusal comes first, then its own remarks ("This incident has been reported.").
    if (paquet && (r.Code == PkexecAnnule || r.Code == PkexecRefuse) && !premiere.isEmpty())
        r.DerniereLigne = premiere;
    Conclure(r, paquet, chemin, sansAgent, agentLance,
             paquet && r.Code == PkexecRefuse && !sansAgent && RefusSansQuestion());
    if (!r.Installee())
        JournaliserErreur(QStringLiteral("Installation de %1 (code %2)").arg(QFileInfo(chemin).fileName()).arg(r.Code),
                          dernieres.join(QStringLiteral(" | ")));
    return r;
}

} // namespace

TxAncreMiseAJour AncreMiseAJour()
{
    TxAncreMiseAJour a;
    const QLatin1String section("MiseAJour");
    const TxReglageSysteme adresse = TxReglagesSysteme::LireChemin(section, QStringLiteral("Adresse"), true);
    const TxReglageSysteme certificat = TxReglagesSysteme::LireChemin(section, QStringLiteral("CertificatEditeur"));
    const TxReglageSysteme editeur = TxReglagesSysteme::Lire(section, QStringLiteral("Editeur"));
    a.Adresse = adresse.Valeur;
    a.RefusAdresse = adresse.Refus;
    for (const TxReglageSysteme* r : {&adresse, &certificat, &editeur})
        if (a.Refus.isEmpty() && !r->Refus.isEmpty())
            a.Refus = r->Refus;
    if (!a.Refus.isEmpty())
        return a;
    a.Editeur = editeur.Valeur.isEmpty() ? QString::fromUtf8(EditeurParDefaut) : editeur.Valeur;
    a.Certificat = certificat.Valeur;
    // The certificate itself is as much the anchor as the file naming it.
    if (!a.Certificat.isEmpty())
        a.Refus = TxReglagesSysteme::RefusFichier(a.Certificat);
    return a;
}

TxSourceAnnonce SourceAnnonce()
{
    const TxAncreMiseAJour a = AncreMiseAJour();
    return {a.Adresse, a.RefusAdresse};
}

int TxBornesTelechargement::DelaiMs(qint64 octets) const
{
    const qint64 taille = octets > 0 ? octets : TailleSansAnnonce;
    const qint64 ms = qint64(DelaiFixeMs) + taille / std::max<qint64>(OctetsParSeconde, 1) * 1000;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

void DefinirBornesTelechargement(const TxBornesTelechargement& bornes) { Bornes() = bornes; }

bool EstEmpreinteSha256(const QString& texte)
{
    if (texte.size() != 64)
        return false;
    for (const QChar c : texte)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

QString TxMiseAJour::CheminDans(const TxInfoVersion& info, const QString& dossier)
{
    if (info.Fichier.isEmpty() || dossier.isEmpty())
        return {};
    // Only an installer's name: "x/../../a" and the like stay out.
    const QString nom = NomSeul(info.Fichier);
    if (VersionDuFichier(nom).isEmpty())
        return {};
    return dossier + (dossier.endsWith(u'/') ? QString() : QStringLiteral("/")) + nom;
}

namespace {

// Streams the announced file into `f`, its digest into `empreinte`: over
// HTTP within the download's bounds, or from a local or network path.
// Raises on a transport failure; false with `erreur` for an answer that is
// not the file.
bool Recevoir(const TxInfoVersion& info, TxFichierPartage& f, QCryptographicHash& empreinte, qint64& recus, QString& erreur,
              const TxSurRecu& surRecu)
{
    recus = 0;
    if (EstAdresseWeb(info.Adresse)) {
        bool ecrit = true;
        net::TxRequeteHttp q;
        q.Url = info.Adresse;
        Borner(q, info.Octets);
        // Never more than the announced size, checked as it arrives.
        q.TailleMax = info.Octets > 0 ? info.Octets : net::TailleMaxTelechargement;
        q.SurRecevoir = [&](const char* d, qsizetype n, qint64 annonce) {
            if (f.write(d, n) != n) {
                ecrit = false;
                return false;
            }
            empreinte.addData(QByteArrayView(d, n));
            recus += n;
            return surRecu ? surRecu(recus, annonce) : true;
        };
        net::TxReponseHttp r;
        try {
            r = net::Envoyer(q);
        } catch (...) {
            if (!ecrit)
                throw Exception(Format(Traduire(QStringLiteral("Le fichier %s ne s'écrit pas : %s")), {f.Provisoire(), f.errorString()}));
            throw;
        }
        if (r.Statut != 200) {
            erreur = Format(Traduire(QStringLiteral("Le site répond %d.")), {r.Statut});
            return false;
        }
        return true;
    }
    int source = -1;
    QString raison;
    // A size other than the announced one is told apart afterwards, as for a site.
    const qint64 plafond = net::TailleMaxTelechargement;
    const TxIssueLecture issue = OuvrirFichierOrdinaire(info.Adresse, plafond, source, raison);
    if (issue == ilAbsent) {
        erreur = Format(Traduire(QStringLiteral("Fichier introuvable : %s")), {info.Adresse});
        return false;
    }
    if (issue != ilLu) {
        TxLectureBornee l;
        l.Issue = issue;
        l.Raison = raison;
        throw Exception(MessageLectureBornee(l, info.Adresse, plafond));
    }
    std::unique_ptr<char[]> tampon(new char[1 << 16]);
    for (;;) {
        const ssize_t n = ::read(source, tampon.get(), 1 << 16);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && f.write(tampon.get(), n) != n)) {
            const QString e = n < 0 ? MessageSysteme(errno) : f.errorString();
            ::close(source);
            throw Exception(Format(Traduire(QStringLiteral("Le fichier %s n'a pas pu être copié : %s")), {info.Adresse, e}));
        }
        if (n == 0)
            break;
        empreinte.addData(QByteArrayView(tampon.get(), n));
        recus += n;
    }
    ::close(source);
    return true;
}

// The detached signature of the fetched file, when the site offers one (none
// is no error: the verdict says unsigned).
QByteArray RecevoirSignature(const TxInfoVersion& info)
{
    QByteArray sig;
    try {
        if (EstAdresseWeb(info.Adresse)) {
            net::TxRequeteHttp q;
            q.Url = info.Adresse + QStringLiteral(".sig");
            Borner(q, TailleMaxSignature);
            q.TailleMax = TailleMaxSignature;
            const net::TxReponseHttp r = net::Envoyer(q);
            if (r.Statut == 200)
                sig = r.Corps;
        } else {
            const TxLectureBornee l = LireFichierBorne(info.Adresse + QStringLiteral(".sig"), TailleMaxSignature);
            if (l.Lu())
                sig = l.Octets;
        }
    } catch (...) {
        sig.clear();
    }
    return sig;
}

// `octets` at `chemin`, or no file there.
void PoserOuRetirer(const QString& chemin, const QByteArray& octets)
{
    QString raison;
    if (octets.isEmpty() || !EcrireFichierPartage(chemin, octets, raison))
        QFile::remove(chemin);
}

// The verdict on a received file before it takes its name: its signature
// beside it under a provisional name for as long as it is examined.
TxEtatFichier ExaminerRecu(const QString& partiel, const QByteArray& signature, const QString& sha256)
{
    const QString sig = partiel + QStringLiteral(".sig");
    PoserOuRetirer(sig, signature);
    const TxEtatFichier e = TxMiseAJour::Examiner(partiel, sha256);
    QFile::remove(sig);
    return e;
}

// Once a verified release is fetched, the shared folder keeps only it: an
// older installer (or a newer one an older announcement left) is never
// installed from here again, and each weighs what a package weighs. A partial
// file of another workstation's transfer stays: its own next attempt removes
// it. Nothing goes for a file that is not verified: the verified release
// stays until its successor is.
void RetirerAutresVersions(const QString& dossier, const QString& version)
{
    const QDir d(dossier);
    const QStringList noms =
        d.entryList({Prefixe + u'*' + Suffixe, PrefixeDebian + u'*' + SuffixeDebian}, QDir::Files | QDir::System, QDir::NoSort);
    for (const QString& nom : noms) {
        const QString v = TxMiseAJour::VersionDuFichier(nom);
        if (v.isEmpty() || ComparerVersions(v, version) == 0)
            continue;
        for (const QString& suffixe : {QString(), QStringLiteral(".sha256"), QStringLiteral(".sig")})
            QFile::remove(d.filePath(nom + suffixe));
    }
}

} // namespace

QString FaireTelechargement(const TxInfoVersion& info, const QString& dossier, QString& erreur, const TxSurRecu& surRecu)
{
    erreur.clear();
    // Before anything is fetched: a name with a folder would be followed out of the announcement's.
    erreur = TexteRefusFichierAnnonce(info);
    if (!erreur.isEmpty())
        return {};
    if (info.Adresse.isEmpty()) {
        erreur = Traduire(QStringLiteral("L'annonce ne dit pas où est le fichier."));
        return {};
    }
    if (dossier.isEmpty()) {
        erreur = Traduire(QStringLiteral("Aucun dossier partagé pour recevoir le fichier."));
        return {};
    }
    const QString chemin = TxMiseAJour::CheminDans(info, dossier);
    if (chemin.isEmpty()) {
        erreur = Traduire(QStringLiteral("Le nom du fichier annoncé n'est pas celui d'un installateur : rien n'est téléchargé."));
        return {};
    }
    // What the announcement says is written beside the file only once its form is known.
    if (!info.Sha256.isEmpty() && !EstEmpreinteSha256(info.Sha256)) {
        erreur = Traduire(QStringLiteral("L'empreinte annoncée n'est pas une empreinte SHA-256 (64 chiffres hexadécimaux) : "
                                         "rien n'est téléchargé."));
        return {};
    }
    const QString partiel = chemin + QStringLiteral(".partiel");
    try {
        QString raison;
        if (!CreerDossierPartage(QFileInfo(chemin).absolutePath(), raison))
            throw Exception(Format(Traduire(QStringLiteral("Le dossier %s n'a pas pu être créé : %s")),
                                   {QFileInfo(chemin).absolutePath(), raison}));
        if ((QFileInfo::exists(partiel) || QFileInfo(partiel).isSymLink()) && !QFile::remove(partiel))
            throw Exception(Format(Traduire(QStringLiteral("Le fichier %s n'a pas pu être supprimé.")), {partiel}));
        // Received under its ".partiel" name, created for this transfer
        // alone (a workstation's transfer left unfinished is removed above;
        // of two at once, the one that finishes first renames it), then
        // renamed over the installer's name: a link planted at either is
        // never followed, and whatever stops the transfer leaves nothing
        // behind.
        TxFichierPartage f(chemin);
        f.DefinirProvisoire(partiel);
        if (!f.open(QIODevice::WriteOnly))
            throw Exception(Format(QStringLiteral("%s : %s"), {partiel, f.errorString()}));
        qint64 recus = 0;
        QCryptographicHash empreinte(QCryptographicHash::Sha256);
        if (!Recevoir(info, f, empreinte, recus, erreur, surRecu))
            return {};
        if (info.Octets > 0 && recus != info.Octets) {
            erreur = Traduire(QStringLiteral("Le fichier reçu n'a pas la taille annoncée : il est incomplet."));
            return {};
        }
        // A file that is not the announced one never reaches the shared
        // folder: its partial goes with `f`.
        if (!info.Sha256.isEmpty() && QString::fromLatin1(empreinte.result().toHex()) != info.Sha256.trimmed().toLower()) {
            erreur = Traduire(QStringLiteral("Le fichier reçu n'a pas l'empreinte annoncée : il n'est pas gardé. Téléchargez-le "
                                             "de nouveau ; s'il diffère encore, il n'est pas celui de l'éditeur."));
            return {};
        }
        // Examined before anything of the shared folder changes. A signature
        // judged and refused keeps the file out; one that cannot be judged
        // here (no maker's certificate, no announced digest) lets it in,
        // never over a verified file of its name.
        const QByteArray signature = RecevoirSignature(info);
        const TxEtatFichier etat = ExaminerRecu(partiel, signature, info.Sha256);
        const TxAncreMiseAJour ancre = AncreMiseAJour();
        const bool jugee = ancre.Refus.isEmpty() && !ancre.Certificat.isEmpty();
        if ((jugee && !etat.SignataireOk)
            || (!etat.Pret && TxMiseAJour::Examiner(chemin, TxMiseAJour::LireEmpreinte(chemin)).Pret)) {
            const QString dossierPartage = QFileInfo(chemin).absolutePath();
            TxEtatFichier pret;
            const QString reste = TxMiseAJour::FichierPret(dossierPartage, pret);
            erreur = Format(Traduire(QStringLiteral("Le fichier reçu de la %s est refusé à sa vérification (%s) : il n'est pas "
                                                    "gardé.")),
                            {VersionAffichable(TxMiseAJour::VersionDuFichier(chemin)), etat.Message});
            if (!reste.isEmpty())
                erreur += u' ' + Format(Traduire(QStringLiteral("La %s, vérifiée, reste prête à installer sur chaque poste.")),
                                       {VersionAffichable(TxMiseAJour::VersionDuFichier(reste))});
            return {};
        }
        if (!f.Valider())
            throw Exception(Format(Traduire(QStringLiteral("Le fichier %s n'a pas pu être mis à sa place : %s")),
                                   {chemin, f.errorString()}));
        // The digest and signature beside it are this file's, or none: an
        // earlier file's of this name are replaced or go.
        if (info.Sha256.isEmpty())
            QFile::remove(chemin + QStringLiteral(".sha256"));
        else
            TxMiseAJour::EcrireEmpreinte(chemin, info.Sha256);
        PoserOuRetirer(chemin + QStringLiteral(".sig"), signature);
        if (etat.Pret)
            RetirerAutresVersions(QFileInfo(chemin).absolutePath(), TxMiseAJour::VersionDuFichier(chemin));
        return chemin;
    } catch (const std::exception& e) {
        erreur = TxConnexion::TraduireErreurOuMessage(e);
    } catch (...) {
        erreur = Traduire(QStringLiteral("Le téléchargement a échoué."));
    }
    return {};
}

void TxMiseAJour::Telecharger(const TxInfoVersion& info, const QString& dossier, const TxSurProgres& progres,
                              const TxSurFin& fin)
{
    std::thread([info, dossier, progres, fin] {
        qint64 dernier = 0;
        QCoreApplication* app = QCoreApplication::instance();
        auto surRecu = [&](qint64 recus, qint64 annonce) {
            if (progres && app && (recus - dernier >= 262144 || (annonce > 0 && recus >= annonce) || annonce <= 0)) {
                dernier = recus;
                QMetaObject::invokeMethod(app, [progres, recus, annonce] { progres(recus, annonce); }, Qt::QueuedConnection);
            }
            return true;
        };
        QString erreur;
        FaireTelechargement(info, dossier, erreur, surRecu);
        if (fin && app)
            QMetaObject::invokeMethod(app, [fin, erreur] { fin(erreur); }, Qt::QueuedConnection);
    }).detach();
}

QString TxMiseAJour::TelechargerIci(const TxInfoVersion& info, const QString& dossier, QString& erreur)
{
    return FaireTelechargement(info, dossier, erreur);
}

QString TxMiseAJour::Empreinte(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(Format(Traduire(QStringLiteral("Le fichier %s ne se lit pas : %s")), {chemin, f.errorString()}));
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw Exception(Traduire(QStringLiteral("Le calcul d'empreinte ne démarre pas.")));
    std::unique_ptr<char[]> tampon(new char[1 << 20]);
    for (;;) {
        const qint64 n = f.read(tampon.get(), 1 << 20);
        if (n < 0)
            throw Exception(Format(Traduire(QStringLiteral("Le fichier %s ne se lit pas : %s")), {chemin, f.errorString()}));
        if (n == 0)
            break;
        EVP_DigestUpdate(ctx.get(), tampon.get(), size_t(n));
    }
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int lg = 0;
    EVP_DigestFinal_ex(ctx.get(), d, &lg);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), int(lg)).toHex());
}

void TxMiseAJour::EcrireEmpreinte(const QString& chemin, const QString& sha256)
{
    // Only a digest reaches the sidecar, never through a link planted at its name.
    const QString s = sha256.trimmed().toLower();
    QString raison;
    if (EstEmpreinteSha256(s))
        (void)EcrireFichierPartage(chemin + QStringLiteral(".sha256"), s.toLatin1() + "\r\n", raison);
}

QString TxMiseAJour::LireEmpreinte(const QString& chemin)
{
    const QString s = QString::fromLatin1(LireTout(chemin + QStringLiteral(".sha256"), 4096)).trimmed().toLower();
    const qsizetype blanc = s.indexOf(QRegularExpression(QStringLiteral("\\s")));
    return blanc >= 0 ? s.left(blanc) : s;
}

bool TxMiseAJour::Signature(const QString& chemin, QString& signataire)
{
    signataire.clear();
    try {
        const TxVerdictSignature v = VerifierSignature(chemin);
        signataire = v.Signataire;
        return v.Signe;
    } catch (...) {
        return false;
    }
}

bool TxMiseAJour::ExeSigne()
{
    const TxAncreMiseAJour a = AncreMiseAJour();
    return !a.Certificat.isEmpty() && a.Refus.isEmpty();
}

TxEtatFichier TxMiseAJour::Examiner(const QString& chemin, const QString& sha256Attendu)
{
    TxEtatFichier e;
    e.Chemin = chemin;
    e.Existe = !chemin.isEmpty() && QFileInfo(chemin).isFile();
    if (!e.Existe) {
        e.Message = Traduire(QStringLiteral("Le fichier n'est pas là."));
        return e;
    }
    e.Octets = QFileInfo(chemin).size();
    e.EmpreinteAttendue = sha256Attendu.trimmed().toLower();
    if (e.EmpreinteAttendue.isEmpty())
        e.EmpreinteAttendue = LireEmpreinte(chemin);
    try {
        e.Empreinte = Empreinte(chemin);
    } catch (...) {
        e.Empreinte.clear();
    }
    e.EmpreinteOk = !e.EmpreinteAttendue.isEmpty() && e.EmpreinteAttendue == e.Empreinte;
    TxVerdictSignature v;
    try {
        v = VerifierSignature(chemin);
    } catch (...) {
    }
    e.Signe = v.Signe;
    e.Signataire = v.Signataire;
    const TxAncreMiseAJour ancre = AncreMiseAJour();
    const bool certificat = !ancre.Certificat.isEmpty() && ancre.Refus.isEmpty();
    e.SignataireOk = certificat && e.Signe && v.Editeur && EgalAscii(e.Signataire, ancre.Editeur);
    QString empreinte;
    if (e.EmpreinteAttendue.isEmpty())
        empreinte = Traduire(QStringLiteral("empreinte inconnue : téléchargez-le depuis cet écran"));
    else if (e.EmpreinteOk)
        empreinte = Traduire(QStringLiteral("empreinte vérifiée"));
    else
        empreinte = Traduire(QStringLiteral("EMPREINTE DIFFÉRENTE de celle annoncée : fichier à refaire"));
    QString signature;
    if (!ancre.Refus.isEmpty())
        signature = Format(Traduire(QStringLiteral("refusé : %s")), {ancre.Refus});
    else if (!certificat)
        signature = Traduire(QStringLiteral("aucun certificat d'éditeur n'est réglé : refusé"));
    else if (e.SignataireOk)
        signature = Format(Traduire(QStringLiteral("signé par %s")), {e.Signataire});
    else if (e.Signe && EgalAscii(e.Signataire, ancre.Editeur))
        // The maker's name on a certificate that is not the maker's.
        signature = Format(Traduire(QStringLiteral("SIGNÉ PAR UN AUTRE que l'éditeur, sous son nom « %s » : refusé")),
                           {e.Signataire});
    else if (e.Signe)
        signature = Format(Traduire(QStringLiteral("SIGNÉ PAR UN AUTRE : %s")), {e.Signataire});
    else if (v.Presente)
        signature = Traduire(QStringLiteral("SIGNATURE INVALIDE : refusé"));
    else
        signature = Traduire(QStringLiteral("NON SIGNÉ : refusé"));
    e.Message = empreinte + QStringLiteral(", ") + signature;
    e.MessageSignature = signature;
    // Always the digest and the maker's signature: every workstation writes
    // the shared folder, so neither alone proves the file.
    e.Pret = e.EmpreinteOk && e.SignataireOk && certificat;
    return e;
}

QString TxMiseAJour::VersionDuFichier(const QString& chemin)
{
    const QString nom = NomSeul(chemin);
    QString v;
    if (nom.size() > PrefixeDebian.size() + SuffixeDebian.size() && nom.startsWith(PrefixeDebian, Qt::CaseInsensitive)
        && EstPaquetDebian(nom)) {
        // <version>_<architecture>: the architecture in Debian's letters.
        const QString milieu = nom.mid(PrefixeDebian.size(), nom.size() - PrefixeDebian.size() - SuffixeDebian.size());
        const qsizetype i = milieu.indexOf(u'_');
        const QString architecture = i < 0 ? QString() : milieu.mid(i + 1);
        if (architecture.isEmpty())
            return {};
        for (const QChar c : architecture)
            if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-'))
                return {};
        v = milieu.left(i);
        if (v.isEmpty())
            return {};
        for (const QChar c : v)
            if (!(c == u'.' || (c >= u'0' && c <= u'9')))
                return {};
        return v;
    }
    if (nom.size() <= Prefixe.size() + Suffixe.size() || !nom.startsWith(Prefixe, Qt::CaseInsensitive)
        || !nom.endsWith(Suffixe, Qt::CaseInsensitive))
        return {};
    v = nom.mid(Prefixe.size(), nom.size() - Prefixe.size() - Suffixe.size());
    for (const QChar c : v)
        if (!(c == u'.' || (c >= u'0' && c <= u'9')))
            return {};
    return v;
}

QString TxMiseAJour::FichierPret(const QString& dossier, TxEtatFichier& etat)
{
    etat = TxEtatFichier();
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return {};
    QString meilleure, resultat;
    const QDir d(dossier);
    const QStringList noms =
        d.entryList({Prefixe + u'*' + Suffixe, PrefixeDebian + u'*' + SuffixeDebian}, QDir::Files, QDir::NoSort);
    for (const QString& nom : noms) {
        const QString v = VersionDuFichier(nom);
        if (v.isEmpty() || ComparerVersions(v, QString::fromLatin1(VersionProgramme)) <= 0
            || (!meilleure.isEmpty() && ComparerVersions(v, meilleure) <= 0))
            continue;
        const TxEtatFichier e = Examiner(d.filePath(nom), QString());
        if (e.Pret) {
            meilleure = v;
            resultat = d.filePath(nom);
            etat = e;
        }
    }
    return resultat;
}

QString TxMiseAJour::VersionPartagee(const QString& dossier)
{
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir())
        return {};
    QString meilleure;
    const QStringList noms =
        QDir(dossier).entryList({Prefixe + u'*' + Suffixe, PrefixeDebian + u'*' + SuffixeDebian}, QDir::Files, QDir::NoSort);
    for (const QString& nom : noms) {
        const QString v = VersionDuFichier(nom);
        if (!v.isEmpty() && (meilleure.isEmpty() || ComparerVersions(v, meilleure) > 0))
            meilleure = v;
    }
    return meilleure;
}

void TxMiseAJour::InstallerALaSortie(const QString& chemin) { Enregistre() = chemin; }

QString TxMiseAJour::InstallateurEnAttente() { return Enregistre(); }

bool TxMiseAJour::LancerSiDemande()
{
    const QString chemin = Enregistre();
    Enregistre().clear();
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile())
        return false;
    return InstallerCopieVerifiee(chemin, {}).Installee();
}

TxIssueInstallation TxMiseAJour::Installer(const QString& chemin, const TxSurAvancement& avancement)
{
    if (chemin.isEmpty() || !QFileInfo(chemin).isFile()) {
        TxIssueInstallation r;
        r.Version = VersionDuFichier(chemin);
        r.Message = Format(Traduire(QStringLiteral("Fichier introuvable : %s")), {chemin});
        return r;
    }
    return InstallerCopieVerifiee(chemin, avancement);
}

QString TxMiseAJour::AideInstallation()
{
    return QDir::cleanPath(TxConnexion::DossierProgramme() + QStringLiteral("/../libexec/zovrivura/zov-installer-paquet"));
}

void DefinirVerificateurAutorisation(const QString& programme)
{
    VerificateurAutorisation() = programme.isEmpty() ? QStringLiteral("/usr/bin/pkcheck") : programme;
}

void DefinirAgentAuthentification(const QString& programme, const QString& paquet)
{
    Agent() = programme.isEmpty() ? TxAgentAuthentification() : TxAgentAuthentification{programme, paquet};
}

void TxMiseAJour::DefinirInstallateurPaquets(const QString& programme, const QStringList& arguments)
{
    InstallateurPaquets() = programme.isEmpty() ? TxInstallateurPaquets() : TxInstallateurPaquets{programme, arguments, true};
}

QString TxMiseAJour::LigneCommandeSilencieuse(const QString& fichier)
{
    // A package deploys through the system's package installer, as root.
    if (EstPaquetDebian(fichier))
        return QStringLiteral("apt-get install -y \"") + fichier + u'"';
    return u'"' + fichier + QStringLiteral("\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS");
}

} // namespace zov
