#include "ui/shell/Demarrage.h"
#include "core/AttenteServeur.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/DossierProvisoire.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "einvoice/Contexte.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/FacturXPdf.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/Sauvegardes.h"
#include "maintenance/Incidents.h"
#include "maintenance/Installateurs.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "screens/18-third-parties/Installation.h"
#include "screens/19-vehicles/Installation.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/21-stock/Installation.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/23-payments/Installation.h"
#include "screens/24-banking/Installation.h"
#include "screens/24-banking/data/VerificationEnsemble.h"
#include "screens/24-banking/data/VerificationFichiers.h"
#include "screens/26-einvoicing/Installation.h"
#include "screens/27-assistant/Installation.h"
#include "screens/28-statistics/Installation.h"
#include "screens/29-settings/Installation.h"
#include "screens/30-exchange/Installation.h"
#include "screens/31-maintenance/Installation.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Infobulle.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Orthographe.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAConstruire.h"
#include "ui/designer/Concepteur.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/FinDuProgramme.h"
#include "ui/shell/Login.h"
#include "ui/shell/SansFenetre.h"
#include "ui/shell/MotsDePasse.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Shell.h"
#include "ui/shell/Utilisateurs.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Villes.h"
#include "core/ErreursBase.h"
#include "core/Exemple.h"
#include "core/FichierIni.h"
#include "data/lists/LectureFond.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTime>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace zov {

namespace {

bool Blanc(QChar c) { return c.isSpace() || c.unicode() < 0x20 || c.category() == QChar::Other_Control; }

// The argument trimmed, lower-cased and stripped of its leading switches.
QString Commutateur(const QString& argument)
{
    qsizetype debut = 0, fin = argument.size();
    while (debut < fin && Blanc(argument[debut]))
        ++debut;
    while (fin > debut && Blanc(argument[fin - 1]))
        --fin;
    QString a = QLocale().toLower(argument.mid(debut, fin - debut));
    while (a.startsWith(u'-') || a.startsWith(u'/'))
        a.remove(0, 1);
    return a;
}

// Replaces a clear password of the configuration by its protected form.
int ProtegerConfiguration()
{
    const QString config = TxConnexion::CheminConfig();
    if (TxConnexion::ProtegerConfig(config))
        return 0;
    std::fprintf(stderr, "%s\n",
                 Format(Traduire("La configuration %s n'a pas pu être protégée (fichier absent, illisible, ou clé de la machine inutilisable)."),
                        {config})
                     .Texte()
                     .toUtf8()
                     .constData());
    return 1;
}

} // namespace

bool EstCommutateur(const QStringList& arguments, int numero, const QString& mot)
{
    if (numero < 1 || numero >= arguments.size())
        return false;
    return Commutateur(arguments[numero]) == mot;
}

namespace {

// A file this machine's engine opens is first opened by the engine of
// zov-moteur-isole: a damaged one that would make an engine fall takes
// down that child, never this program.
void EprouverAvantOuverture(const TxParamsConnexion& params, bool entier = false)
{
    if (Rogner(params.Utilisateur).isEmpty())
        TxDossierAbime::EprouverDansMoteurIsole(params.Chemin, entier);
}

// The exit code of a command that failed: 3 for a damaged dossier (nothing
// of it changed), else 1.
int CodeEchec(const std::exception& e) { return TxDossierAbime::EstAbime(e) ? 3 : 1; }

} // namespace

// Opens the database of the configuration without any dialog and asks it
// for 1; a server that does not answer is given up at the bound (15 s,
// --attente-serveur=SECONDES), said after a few seconds.
int VerifierConnexion(QStringList arguments)
{
    int attente = TxConnexion::BorneFenetres / 1000;
    QString erreur;
    if (!TxAttenteServeur::LireOption(arguments, attente, erreur)) {
        std::fprintf(stderr, "%s\n", erreur.toUtf8().constData());
        return 2;
    }
    TxAttenteServeur::Poser(QStringLiteral("verifier-connexion"), attente);
    struct Fin {
        ~Fin() { TxAttenteServeur::Retirer(); }
    } fin;
    QString serveur;
    try {
        const QString config = TxConnexion::CheminConfig();
        const TxParamsConnexion params = TxConnexion::LireParams(config);
        if (!params.EstRenseigne()) {
            // Nothing to open: say what is missing rather than fail silently.
            const QString texte =
                TxFichierIni::Existe(config)
                    ? Format(Traduire("La configuration %s ne nomme aucun dossier : la clé Chemin de la section [Base] est "
                                      "vide. Donnez-y le chemin de la base du dossier (par exemple "
                                      "/var/lib/zovrivura/DEMO/DEMO.FDB)."),
                             {config})
                    : Format(Traduire("Aucune configuration : ni %s ni %s n'existe. Écrivez-en une dont la section [Base] "
                                      "donne, par la clé Chemin, la base du dossier."),
                             {config, TxConnexion::DossierConfigCommune() + QStringLiteral("/ZovRivura.ini")});
            std::fprintf(stderr, "%s\n", texte.toUtf8().constData());
            return 1;
        }
        serveur = TxAttenteServeur::ServeurDe(params);
        int r = 0;
        QString plusRecent;
        try {
            EprouverAvantOuverture(params);
            Connexion().Ouvrir(params);
            r = Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0);
            // Read, but not this program's to use: said as the login says it.
            if (r == 1 && TxMiseANiveau::DossierPlusRecent(plusRecent))
                r = 0;
        } catch (...) {
            Connexion().Fermer();
            throw;
        }
        Connexion().Fermer();
        if (!plusRecent.isEmpty())
            std::fprintf(stderr, "%s\n", plusRecent.toUtf8().constData());
        return r == 1 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxAttenteServeur::Texte(e, serveur).toUtf8().constData());
        return CodeEchec(e);
    }
}

int VerifierTransfert(QStringList arguments)
{
    const auto ecrire = [](FILE* flux, const QString& texte) {
        std::fputs(texte.toUtf8().constData(), flux);
        std::fflush(flux);
    };
    int attente = TxAttenteServeur::SecondesParDefaut;
    QString erreur;
    if (!TxAttenteServeur::LireOption(arguments, attente, erreur)) {
        ecrire(stderr, erreur + u'\n');
        return 2;
    }
    const QString usage = Traduire(QStringLiteral("Usage : ZovRivura verifier-transfert FICHIER_OU_DOSSIER... [--dossier=BASE] "
                                                  "[--empreinte=EMPREINTE] [--attente-serveur=SECONDES]"));
    QString base;
    QString empreinte;
    QStringList fichiers;
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(QLatin1String("--dossier=")))
            base = Rogner(a.mid(10));
        else if (a.startsWith(QLatin1String("--empreinte=")))
            empreinte = Rogner(a.mid(12));
        else if (a.startsWith(QLatin1String("--"))) {
            ecrire(stderr, Format(Traduire(QStringLiteral("Option inconnue : %s")), {a}) + u'\n' + usage + u'\n');
            return 2;
        } else if (QFileInfo(a).isDir()) {
            // A folder the accountant kept: every file in it, its sub-folders included, in name order.
            QStringList dedans;
            QDirIterator it(a, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                dedans << it.next();
            dedans.sort();
            fichiers << dedans;
        } else
            fichiers << a;
    }
    if (fichiers.isEmpty()) {
        ecrire(stderr, Traduire(QStringLiteral("Nommez au moins un fichier à vérifier.")) + u'\n' + usage + u'\n');
        return 2;
    }
    TxAttenteServeur::Poser(QStringLiteral("verifier-transfert"), attente);
    struct Fin {
        ~Fin()
        {
            Connexion().Fermer();
            TxAttenteServeur::Retirer();
        }
    } fin;
    QString serveur;
    try {
        const QString config = TxConnexion::CheminConfig();
        TxParamsConnexion params = TxConnexion::LireParams(config);
        if (!base.isEmpty()) {
            // A dossier of the data root with its own server, else that base
            // through the configuration's engine.
            const TxParamsConnexion connu = TxConnexion::ParamsDossier(base);
            params = Rogner(connu.Chemin).compare(base, Qt::CaseInsensitive) == 0 ? connu : params;
            params.Chemin = base;
        }
        if (!params.EstRenseigne()) {
            ecrire(stderr, Format(Traduire(QStringLiteral("Aucun dossier à comparer : la configuration %s n'en nomme aucun ; "
                                                          "nommez sa base par --dossier=BASE.")),
                                  {config})
                               + u'\n');
            return 1;
        }
        serveur = TxAttenteServeur::ServeurDe(params);
        // The comparison reads the dossier's tables: its every page first.
        EprouverAvantOuverture(params, true);
        Connexion().Ouvrir(params);
        ecrire(stdout, Format(Traduire(QStringLiteral("Dossier : %s")), {params.Chemin}) + QStringLiteral("\n\n"));
        int r = 0;
        constexpr qint64 Plafond = qint64(64) << 20;
        QVector<TxFichierEnsemble> ensemble;
        for (const QString& chemin : fichiers) {
            const QString nom = QFileInfo(chemin).fileName();
            const TxLectureBornee lu = LireFichierBorne(chemin, Plafond);
            QStringList lignes;
            bool intact = false;
            if (!lu.Lu()) {
                lignes << MessageLectureBornee(lu, nom, Plafond);
            } else {
                const TxVerificationFichier v = VerifierFichierTransfert(lu.Octets, nom, empreinte);
                lignes = v.Lignes;
                intact = v.Intact;
                ensemble.push_back({nom, lu.Octets});
            }
            ecrire(stdout, chemin + u'\n' + lignes.join(u'\n') + u'\n'
                               + (intact ? Traduire(QStringLiteral("Verdict : tel que le dossier le garde."))
                                         : Traduire(QStringLiteral("Verdict : ce fichier et le dossier ne disent plus la même chose.")))
                               + QStringLiteral("\n\n"));
            if (!intact)
                r = 1;
        }
        // Then the files as a whole: a set with a file missing is never whole.
        const TxVerificationEnsemble e = VerifierEnsemble(ensemble);
        ecrire(stdout, e.Lignes.join(u'\n') + u'\n');
        if (!e.Ecarts.isEmpty())
            r = 1;
        else if (!e.Complet() && r == 0)
            r = 4;
        return r;
    } catch (const std::exception& e) {
        ecrire(stderr, TxAttenteServeur::Texte(e, serveur) + u'\n');
        return CodeEchec(e);
    }
}

bool BoiteDemarrage(TxBoiteDemarrage genre, const TxMessageBoite& message)
{
    if (SurBoiteDemarrage)
        return SurBoiteDemarrage(genre, message.Texte());
    const bool question = genre == TxBoiteDemarrage::bdQuestion;
    const QMessageBox::Icon icone = question                             ? QMessageBox::Question
                                    : genre == TxBoiteDemarrage::bdErreur ? QMessageBox::Critical
                                    : genre == TxBoiteDemarrage::bdAlerte ? QMessageBox::Warning
                                                                          : QMessageBox::Information;
    QMessageBox b(icone, QStringLiteral("Zov Rorade"), message.Tete().Texte(),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    b.setInformativeText(message.Explication().Texte());
    b.setDetailedText(message.Detail());
    b.setDefaultButton(question ? QMessageBox::Yes : QMessageBox::Ok);
    return b.exec() == QMessageBox::Yes;
}

int CreerDossierExemple(const QStringList& arguments)
{
    QStringList journal;
    const auto noter = [&journal](const QString& ligne) {
        journal << QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + ligne;
    };
    bool silencieux = false;
    QString code, sorte = QStringLiteral("rivura");
    for (int i = 2; i < arguments.size(); ++i) {
        if (EstCommutateur(arguments, i, QStringLiteral("silencieux")))
            silencieux = true;
        else if (code.isEmpty())
            code = Rogner(arguments[i]);
        else
            sorte = Rogner(arguments[i]);
    }
    int resultat = 1;
    try {
        if (code.isEmpty())
            code = TxExemple::CodeLibre(QStringLiteral("EXEMPLE"));
        TxDossierExemple d = SurCreerDossierExemple ? SurCreerDossierExemple(code, QString(), sorte, noter)
                                                    : TxExemple::CreerDossier(code, QString(), sorte, noter);
        // The drawn passwords are shown this once, to the person who asked,
        // and never written to the log: without them nobody could sign in.
        const QString comptes = Format(Traduire("Entrez avec %s / %s, ou %s / %s. Ces mots de passe ne s'affichent qu'une fois."),
                                       {QStringLiteral("Administrateur"), d.MotDePasseAdministrateur, QStringLiteral("employe"),
                                        d.MotDePasseEmploye});
        resultat = 0;
        if (silencieux) {
            std::fputs((Format(Traduire("Le dossier d'exemple %s est prêt."), {code}) + u' ' + comptes + u'\n').toUtf8().constData(), stdout);
            std::fflush(stdout);
        } else {
            BoiteDemarrage(TxBoiteDemarrage::bdInformation,
                           {Format(Traduire("Le dossier d'exemple %s est prêt."), {code}),
                            TxPhrase::DuProgramme(comptes + QStringLiteral("\n\n") + journal.join(u'\n'))});
        }
        d.Effacer();
    } catch (const std::exception& e) {
        const TxPhrase raison = TexteException(e);
        journal << PhraseAvecRaison(QStringLiteral("ECHEC"), raison);
        // A damaged model makes no dossier: 3, as for any damaged base.
        resultat = CodeEchec(e);
        const TxPhrase echec = PhraseAvecRaison(Traduire("Le dossier d'exemple n'a pas pu être créé"), raison);
        if (silencieux) {
            // The caller of a silent run reads no log: the reason goes to stderr.
            std::fputs((echec.Texte() + u'\n').toUtf8().constData(), stderr);
            std::fflush(stderr);
        } else
            BoiteDemarrage(TxBoiteDemarrage::bdErreur, echec);
    }
    // The log is a courtesy: a folder that refuses it changes nothing. It
    // lies beside the common configuration, which the whole group writes.
    QByteArray octets("\xEF\xBB\xBF");
    for (const QString& l : journal)
        octets += l.toUtf8() + "\r\n";
    QString raison;
    (void)EcrireFichierPartage(QFileInfo(TxConnexion::CheminConfig()).absolutePath() + QStringLiteral("/exemple.log"), octets,
                               raison);
    return resultat;
}

int ExecuterModeLigneDeCommande(const QStringList& arguments)
{
    if (EstCommutateur(arguments, 1, QStringLiteral("exemple")))
        return CreerDossierExemple(arguments);
    if (EstCommutateur(arguments, 1, QStringLiteral("proteger-config")))
        return ProtegerConfiguration();
    if (EstCommutateur(arguments, 1, QStringLiteral("verifier-connexion")))
        return VerifierConnexion(arguments);
    if (EstCommutateur(arguments, 1, QStringLiteral("verifier-transfert")))
        return VerifierTransfert(arguments);
    return -1;
}

bool OuvrirBaseAuDemarrage()
{
    const QString config = TxConnexion::CheminConfig();
    TxParamsConnexion params;
    try {
        params = TxConnexion::LireParams(config);
    } catch (const std::exception& e) {
        // A file shut to this account, or a key that hides its password:
        // not an empty configuration, and no copy to offer instead.
        BoiteDemarrage(TxBoiteDemarrage::bdErreur, TexteException(e));
        return false;
    }
    if (!params.EstRenseigne() && TxConnexion::SauvegardeExiste()) {
        const TxPhrase question =
            TxPhrase::DuProgramme(QStringLiteral("La configuration de la base de données est absente ou vide.\r\n\r\n"
                                                 "Une copie de sécurité existe :\r\n%1\r\n\r\nVoulez-vous la restaurer ?")
                                      .arg(TxConnexion::CheminSauvegarde()));
        if (BoiteDemarrage(TxBoiteDemarrage::bdQuestion, question)) {
            if (TxConnexion::RestaurerSauvegarde())
                params = TxConnexion::LireParams(config);
            else
                BoiteDemarrage(TxBoiteDemarrage::bdErreur,
                               TxPhrase::DuProgramme(QStringLiteral("La restauration a échoué. Vérifiez les droits d'écriture sur le "
                                                                    "dossier.")));
        }
    }
    if (!params.EstRenseigne()) {
        // The two places the program reads, as it computes them: beside the
        // program first, else the common folder.
        const QString aCote = QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("ZovRivura.ini"));
        const QString commun = QDir(TxConnexion::DossierConfigCommune()).filePath(QStringLiteral("ZovRivura.ini"));
        BoiteDemarrage(TxBoiteDemarrage::bdErreur,
                       TxPhrase::DuProgramme(QStringLiteral("La configuration de la base de données est absente ou incomplète.\r\n\r\n"
                                      "Fichier attendu :\r\n%1\r\n\r\n"
                                      "Le programme lit le premier de ces deux fichiers qui existe :\r\n%2\r\n%3\r\n\r\n"
                                      "Renseignez au minimum la clé Chemin de la section [Base] (la base du dossier) ; "
                                      "pour une base sur un serveur Firebird, aussi Serveur, Port et Utilisateur, puis "
                                      "« ZovRivura proteger-config » pour le mot de passe. tools/lancer.sh, dans les "
                                      "sources du programme, écrit celui du dossier commun ; le README le décrit "
                                      "(« Travailler à plusieurs postes » pour un serveur).")
                           .arg(config, aCote, commun)));
        return false;
    }
    // What a restore or a creation cut off left under the root (its process
    // gone) is no dossier and would keep its code: it goes now.
    try {
        for (const QString& reste : RetirerCreationsInterrompues())
            JournaliserErreur(QStringLiteral("Démarrage"),
                              QStringLiteral("Reste d'une restauration ou d'une création interrompue retiré : %1").arg(reste));
        for (const QString& partielle : TxSauvegardes::RetirerPartiellesInterrompues())
            JournaliserErreur(QStringLiteral("Démarrage"), QStringLiteral("Sauvegarde interrompue retirée : %1").arg(partielle));
    } catch (const std::exception&) {
    }
    const QString dernier = Rogner(TxConnexion::DernierDossier());
    if (!dernier.isEmpty() && dernier.compare(Rogner(params.Chemin), Qt::CaseInsensitive) != 0) {
        const TxParamsConnexion p = TxConnexion::ParamsDossier(dernier);
        if (p.EstRenseigne() && Rogner(p.Chemin).compare(dernier, Qt::CaseInsensitive) == 0) {
            try {
                Connexion().Ouvrir(p);
                return true;
            } catch (const std::exception&) {
                Connexion().Fermer(); // silent: the configured one comes next
            }
        }
    }
    try {
        Connexion().Ouvrir(params);
    } catch (const std::exception& e) {
        Connexion().Fermer();
        // Damaged, gone, at a newer level, held elsewhere, its server away:
        // the login says it, with what it can do about it (another dossier,
        // a restore); nothing ends the program before it.
        TxConnexion::JournaliserEchec(e, QStringLiteral("Démarrage"));
        TfrmLogin::NoterEchecDemarrage(params.Chemin, std::current_exception());
    }
    return true;
}

void TerminerApplication(int attenteMs)
{
    try {
        Connexion().Fermer();
    } catch (const std::exception&) {
    }
    TxMiseAJour::LancerSiDemande();
    if (!AttendreLecturesFond(attenteMs)) {
        if (SurFinImmediate)
            SurFinImmediate(0);
        else
            std::_Exit(0);
    }
}

QStringList ArgumentsDe(int argc, char** argv)
{
    QStringList r;
    for (int i = 0; i < argc; ++i)
        r << QString::fromLocal8Bit(argv[i]);
    return r;
}

bool EstModeLigneDeCommande(const QStringList& arguments)
{
    if (EstCommutateur(arguments, 1, QStringLiteral("exemple")))
        for (int i = 2; i < arguments.size(); ++i)
            if (EstCommutateur(arguments, i, QStringLiteral("silencieux")))
                return true;
    return EstCommutateur(arguments, 1, QStringLiteral("verifier-connexion"))
        || EstCommutateur(arguments, 1, QStringLiteral("verifier-transfert"))
        || EstCommutateur(arguments, 1, QStringLiteral("proteger-config"));
}

TxPremiereFenetre::TxPremiereFenetre(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zov Rorade"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    resize(Echelle(1024, PixelsParPouce(this)), Echelle(680, PixelsParPouce(this)));
}

TxVue* TxPremiereFenetre::OuvrirVue(const QString& cle)
{
    delete FVue;
    NoterAction(QStringLiteral("ecran ") + cle); // breadcrumb of incident reports
    const TxClasseVue classe = TxRegistreVues::Classe(cle);
    TxVue* vue = classe ? classe(this) : nullptr;
    if (!vue)
        vue = new TxVueAConstruire(this);
    // Until the navigation tree names the screens, the key is the title.
    vue->SetCle(cle);
    vue->SetTitre(cle);
    layout()->addWidget(vue);
    FVue = vue;
    vue->Activer();
    return vue;
}

void TxPremiereFenetre::closeEvent(QCloseEvent* e)
{
    if (FVue && !FVue->DemanderFermeture()) {
        e->ignore();
        return;
    }
    e->accept();
    QCoreApplication::quit();
}

namespace {

int Terminer(int code)
{
    // Background work ends first, as on a signal's end: the engine's
    // shutdown cuts no write in the middle.
    AbandonnerLecturesFond();
    (void)TxTacheFond::Finir(30000, 10000);
    (void)AttendreLecturesFond(5000);
    TxConnexion::Liberer();
    if (!ArreterClientBase())
        TerminerSansClient(code);
    return code;
}

} // namespace

// Read before any window exists; a broken configuration keeps the default.
int ThemeDuPoste()
{
    try {
        return ThemeDeCle(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme"), CleTheme(0)));
    } catch (const std::exception&) {
        return 0;
    }
}

void ChargerLangueDuPoste()
{
    try {
        TxLangue::Charger(Rogner(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Langue"))));
    } catch (const std::exception&) {
        // French is built in: a language file that will not load keeps it.
    }
    TxLangue::ChargerCatalogueQt();
}

namespace {

// The login and the main window until it closes; the exit runs once,
// whatever happens after the login started.
void SessionInteractive(TxApplication& app)
{
    SurConnexion = [](const QString& titre) { return TfrmLogin::Executer(titre); };
    SurChangerMotDePasse = [] { xChangerMonMotDePasse(); };
    SurZoneEcranConnexion = [] { return ZoneEcranConnexion(); };
    // Another instance's login may ask for this window (best effort).
    EcouterReprise();
    try {
        if (TfrmLogin::Executer(QString())) {
            auto* shell = new TfrmShell;
            shell->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(shell, &QObject::destroyed, &app, &QCoreApplication::quit);
            shell->show();
            shell->Demarrer();
            app.exec();
        }
    } catch (const std::exception& e) {
        TxApplication::SignalerException(e);
    }
    SurConnexion = nullptr;
    SurChangerMotDePasse = nullptr;
    SurZoneEcranConnexion = nullptr;
    ArreterReprise();
    TerminerApplication();
}

} // namespace

void InstallerAppuisDuProgramme()
{
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerFiltreParcVO();
    InstallerAppuisPaiements();
    InstallerCrochetsVO();
    TxCreationExemple::Installer();
}

void InstallerEcransDuProgramme()
{
    InstallerAssembleurFacturX();
    InstallerImpression();
    InstallerApercu();
    InstallerCourrielEditions();
    InstallerConcepteur();
    InstallerPortPlateforme();
    TxFactureElectronique::InstallerIdentifiantsEdition();
    InstallerEcransStatistiques();
    InstallerEcransParametres();
    InstallerNavigation();
    InstallerEcranUtilisateurs();
    InstallerEcransVilles();
    InstallerEditeurDocuments();
    InstallerEcransTiers();
    InstallerEcransVehicules();
    InstallerEcransListesDocuments();
    InstallerEcransPaiements();
    InstallerEcransBanque();
    InstallerEcransCatalogue();
    InstallerEcransStock();
    InstallerEcransMaintenance();
    InstallerEcransAssistant();
    InstallerEcransFactureElectronique();
    InstallerEcransEchanges();
    // The message dialogs ask it whether a missing object is the dossier's delay.
    InstallerErreurDeRetardPrevue();
}

int Demarrer(int argc, char** argv)
{
    if (const int code = DemarrageSansFenetre(ArgumentsDe(argc, argv)); code >= 0)
        return code;
    // Explicit, not static: the libraries' own tests rely on empty defaults.
    // Before any mode: the sample builder saves documents with vehicles and
    // instalments, which these hooks carry.
    InstallerAppuisDuProgramme();
    if (EstModeLigneDeCommande(ArgumentsDe(argc, argv))) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
        ChargerLangueDuPoste();
        return Terminer(ExecuterModeLigneDeCommande(app.arguments()));
    }
    PreparerFinDuProgramme();
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
    // The main window's close ends the loop; a login shown between two
    // sessions must not.
    app.setQuitOnLastWindowClosed(false);
    InstallerFinDuProgramme();
    LectureFondActive = true;
    // No window waits past this for a server that stopped answering.
    TxConnexion::DefinirBorneReponse(TxConnexion::BorneFenetres);
    // A commit that waits for its answer says so in its window at once.
    InstallerAttenteValidation();
    AppliquerTheme(ThemeDuPoste());
    AppliquerStyle();
    // Every control's hint in the theme's colours, or none when switched off.
    InstallerInfobulles();
    ChargerLangueDuPoste();
    if (EstCommutateur(app.arguments(), 1, QStringLiteral("exemple")))
        return Terminer(CreerDossierExemple(app.arguments()));
    InstallerEcransDuProgramme();
    if (OuvrirBaseAuDemarrage()) {
        // One check of the update announcement in the background, which
        // serves the whole session; its address is the machine's, set where
        // only root writes, and read again for each check the update screen
        // asks (root may change it while the program runs).
        TxMiseAJour::DefinirLectureAdresse(SourceAnnonce);
        TxMiseAJour::Demarrer(SourceAnnonce());
        SessionInteractive(app);
    }
    RetirerErreurDeRetardPrevue();
    return Terminer(0); // every interactive run ends with 0
}

} // namespace zov
