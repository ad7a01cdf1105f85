/*
 * Signs a user into a dossier: it opens the database, authenticates an account and fills the
 * global session before the dialog is accepted. OuvrirDossier switches the shared connection, and
 * FDossierOuvert remembers the dossier really open, which can differ from the one the list names.
 * PreparerSaisie then chooses between sign-in and creation of the first administrator.
 * btnValiderClick leads to Connecter, which checks the file, the server, the version and the
 * password before OuvrirSession. A background thread may be inspecting the file meanwhile, and
 * Connecter waits for it. Messages go through AfficherBanniere, which has Disposer lay the form
 * out again.
 */
#include "ui/shell/Login.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Reconnexion.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "core/Types.h"
#include "core/Utilisateurs.h"
#include "data/lists/LectureFond.h"
#include "data/payments/Clotures.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "games/Jeux.h"
#include "games/Promo.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Popups.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/MiseANiveauSuivi.h"
#include "ui/shell/MotsDePasse.h"
#include "ui/shell/PanneauMarque.h"
#include "ui/shell/RestaurationConnexion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QPointer>
#include <QThread>

#include <memory>

namespace zov {

namespace {

// Null until a login window has been shown; showEvent then stores its screen's work area, which
// ZoneEcranConnexion still gives after the window is destroyed.
QRect& ZoneSauvee()
{
    static QRect z;
    return z;
}

// The hourglass for a stretch of work, restored however it ends.
class TxSablier {
public:
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { Normal(); }
    // Qt stacks override cursors; this empties the whole stack, including cursors pushed by other
    // code, so that a dialog shown next has the ordinary pointer. A second call, such as the
    // destructor's, finds the stack empty and does nothing.
    void Normal()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    TxSablier(const TxSablier&) = delete;
    TxSablier& operator=(const TxSablier&) = delete;
};

// Paths are compared as text, after Rogner and without regard to case: C:\Bases\DEMO.FDB matches
// c:\bases\demo.fdb. Two empty strings match as well, and two different spellings of one location
// do not.
bool Pareil(const QString& a, const QString& b) { return Rogner(a).compare(Rogner(b), Qt::CaseInsensitive) == 0; }

const QString Administrateur = QStringLiteral("Administrateur");

} // namespace

QRect ZoneEcranConnexion() { return ZoneSauvee(); }

// Without the remember choice an empty value is written, which erases the previous identifier
// instead of leaving it; PreparerSaisie then finds nothing to propose and unticks the box.
void EcrireDernierUtilisateur(bool souvenir, const QString& identifiant)
{
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("DernierUtilisateur"), souvenir ? identifiant : QString());
}

QString LireDernierUtilisateur()
{
    return TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("DernierUtilisateur"), QString());
}

namespace {

// A failed opening at start-up, kept for the next login window. The exception_ptr keeps the
// exception alive after its handler has ended, so that ConstruireDossiers can throw it again and
// have it worded according to its type.
struct TxEchecDemarrage {
    QString Chemin;
    std::exception_ptr Echec;
};

TxEchecDemarrage& EchecDemarrage()
{
    static TxEchecDemarrage e;
    return e;
}

} // namespace

void TfrmLogin::NoterEchecDemarrage(const QString& chemin, std::exception_ptr echec)
{
    EchecDemarrage() = {Rogner(chemin), std::move(echec)};
}

// Chooses the sentence in three steps: a damaged file has its own text; otherwise the phrase drawn
// from the exception is used, put on one line for the banner; if that phrase is empty, the
// exception's type name stands in, so that a reason is still given.
QString TfrmLogin::TexteDossierFerme(const std::exception& e)
{
    // A damaged file is said for what it is, with the remedy at hand here.
    if (QString chemin; TxDossierAbime::EstAbime(e, &chemin))
        return TexteDossierAbimeConnexion(chemin);
    const TxPhrase phrase = TexteException(e).SurUneLigne();
    if (phrase.Texte().isEmpty())
        return Format(Traduire("Ce dossier ne s'ouvre pas : %s"), {QString::fromLatin1(typeid(e).name())});
    return PhraseAvecRaison(Traduire("Ce dossier ne s'ouvre pas"), phrase);
}

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent)
{
    // Frameless and on the task bar: a window of its own.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const int ppp = PixelsParPouce(this);
    resize(Echelle(1000, ppp), Echelle(640, ppp));
    setFont(PolicePour(Polices().Nom, 9, false, ppp));
    setWindowTitle(QStringLiteral("Zov Rorade ") + Traduire("Connexion"));
    // The starting height becomes the floor: Disposer grows the window for a long banner and
    // brings it back to this height once the banner is gone, going lower only when the screen is
    // too short.
    FHauteurMini = height();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    setPalette(pal);
    setAutoFillBackground(true);

    pnlMarque = new TxPanneauMarque(this);
    pnlMarque->setFixedWidth(Echelle(400, ppp));
    pnlMarque->SetAccentTitre(QStringLiteral("Zov"));
    pnlMarque->SetTitre(QStringLiteral("Rorade"));
    pnlMarque->SetSousTitre(Traduire("Gestion de garage"));
    pnlMarque->SetArguments({Traduire("Devis, commandes, livraisons et facturation"),
                             Traduire("Stocks multi-dépôts et réapprovisionnement"),
                             Traduire("Statistiques et éditions paramétrables")});
    pnlMarque->SetPied(QStringLiteral("Zov Ravovuvovori  -  version ") + QString::fromLatin1(VersionProgramme));
    pnlFormulaire = new QWidget(this);
    pnlFormulaire->setAutoFillBackground(true);
    pnlFormulaire->setPalette(pal);

    btnFermer = new TZov_Bouton(pnlFormulaire);
    btnFermer->SetGenre(TxGenreBouton::gbDiscret);
    btnFermer->SetGlyphe(GlypheFermer);
    btnFermer->OnClick = [this](QObject*) { btnQuitterClick(); };
    lblTitre = new TZov_Etiquette(pnlFormulaire);
    lblTitre->SetRole(TxRoleTexte::rtGrandTitre);
    lblSousTitre = new TZov_Etiquette(pnlFormulaire);
    lblSousTitre->SetRole(TxRoleTexte::rtFaible);
    lblSousTitre->SetMultiligne(true);
    edtIdentifiant = new TZov_Champ(pnlFormulaire);
    edtIdentifiant->setObjectName(QStringLiteral("identifiant"));
    edtIdentifiant->Configurer(Traduire("Identifiant"), Traduire("Votre code utilisateur"), GlyphePersonne, false);
    edtNom = new TZov_Champ(pnlFormulaire);
    edtNom->setObjectName(QStringLiteral("nom"));
    edtNom->Configurer(Traduire("Nom complet"), Traduire("Prénom et nom"), GlyphePersonne, false);
    edtNom->hide();
    edtMotDePasse = new TZov_Champ(pnlFormulaire);
    edtMotDePasse->setObjectName(QStringLiteral("motdepasse"));
    edtMotDePasse->Configurer(Traduire("Mot de passe"), QString(), GlypheCadenas, true);
    edtConfirmation = new TZov_Champ(pnlFormulaire);
    edtConfirmation->setObjectName(QStringLiteral("confirmation"));
    edtConfirmation->Configurer(Traduire("Confirmation"), QString(), GlypheCadenas, true);
    edtConfirmation->hide();
    chkSouvenir = new TZov_Case(pnlFormulaire);
    chkSouvenir->SetLibelle(Traduire("Se souvenir de mon identifiant"));
    lnkOubli = new TZov_Lien(pnlFormulaire);
    lnkOubli->setCursor(Qt::PointingHandCursor);
    lnkOubli->OnClick = [this](QObject*) { lnkOubliClick(); };
    lblBanniere = new TZov_Etiquette(pnlFormulaire);
    lblBanniere->setObjectName(QStringLiteral("banniere"));
    lblBanniere->SetMultiligne(true);
    btnValider = new TZov_Bouton(pnlFormulaire);
    btnValider->SetGenre(TxGenreBouton::gbPrimaire);
    btnValider->OnClick = [this](QObject*) { btnValiderClick(); };
    btnQuitter = new TZov_Bouton(pnlFormulaire);
    btnQuitter->SetGenre(TxGenreBouton::gbSecondaire);
    btnQuitter->SetLibelle(Traduire("Quitter"));
    btnQuitter->OnClick = [this](QObject*) { btnQuitterClick(); };
    // Enter in the identifier goes on to the next field, never validates.
    edtIdentifiant->OnValider = [this](QObject*) { ApresIdentifiant(); };
    for (TZov_Champ* c : {edtNom, edtMotDePasse, edtConfirmation})
        c->OnValider = [this](QObject*) { ChampValider(); };
    // The strength label belongs to choosing a password, so it follows the typing only while the
    // first administrator is being created, not at an ordinary sign-in.
    edtMotDePasse->OnChange = [this](QObject*) {
        if (FMode == TxModeLogin::mlCreationAdmin)
            edtMotDePasse->SetMessage(LibelleForceMotDePasse(edtMotDePasse->Texte()));
    };

    chkVoirMdp = new TZov_Case(pnlFormulaire);
    chkVoirMdp->SetLibelle(Traduire("Afficher le mot de passe"));
    // The confirmation copies the state of the password field, so the two are masked or readable
    // together. It is set even while hidden, so it is already right if creation mode shows it
    // later.
    chkVoirMdp->OnChange = [this](QObject*) {
        edtMotDePasse->SetMotDePasse(!chkVoirMdp->Coche());
        edtConfirmation->SetMotDePasse(edtMotDePasse->MotDePasse());
    };

    // The promotional slides, or with a switch a game of the rotation.
    FJeu = new TxCadreJeu(pnlMarque);
    PlacerJeu();
    LancerJeu(QCoreApplication::arguments());

    // The identifier list first: opening the listed dossier fills it.
    ConstruireIdentifiants();
    ConstruireDossiers();
    // Needed although opening a dossier already refreshes the texts: ConstruireDossiers can
    // return, for example with no dossier known, without having gone through PreparerSaisie.
    MajTextes();
    OrdonnerTabulation();
}

// Identifier, name, password and confirmation, then the button that opens
// the session, then the rest; hidden ones are passed over by Qt.
void TfrmLogin::OrdonnerTabulation()
{
    QVector<QWidget*> ordre{lstIdentifiant, edtIdentifiant, edtNom,      edtMotDePasse,       edtConfirmation,
                            btnRestaurer, btnValider,     chkSouvenir,    chkVoirMdp,  lnkOubli,            btnQuitter,
                            lstDossier,     btnNouveauDossier, btnSupprimerDossier, btnExempleDossier, btnFermer};
    // The dossier buttons are not built when no dossier is known at construction. Their null
    // pointers go first, because the loop joins neighbours and each pair must be two real widgets.
    ordre.removeAll(nullptr);
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

// Moves the focus only. In creation the order is identifier, name, password; at sign-in the name
// is hidden and the password comes next. The free field and the account list both call it.
void TfrmLogin::ApresIdentifiant()
{
    if (FMode == TxModeLogin::mlCreationAdmin && !edtNom->isHidden())
        edtNom->Focaliser();
    else
        edtMotDePasse->Focaliser();
}

// The thread must end before the window does: the flag asks the inspection to stop, wait blocks
// until the thread has finished, and only then is the QThread deleted, since destroying a running
// one aborts the program.
TfrmLogin::~TfrmLogin()
{
    if (FVerification) {
        FAbandon->store(true);
        FVerification->wait();
        delete FVerification;
    }
}

// Starts a full inspection of the open file on a low-priority thread, and only for a connection
// whose parameters carry no user name. A check already there is stopped and joined first, so the
// window owns one thread at most. The path and the flag are captured by value: the flag is shared,
// so a new FAbandon for a later check cannot destroy the one this thread is reading.
void TfrmLogin::LancerVerification()
{
    if (!Connexion().EstOuverte() || !Rogner(Connexion().Params().Utilisateur).isEmpty())
        return;
    const QString chemin = Rogner(Connexion().Params().Chemin);
    if (FVerification) {
        FAbandon->store(true);
        FVerification->wait();
        delete FVerification;
        FVerification = nullptr;
    }
    FAbandon = std::make_shared<std::atomic<bool>>(false);
    auto abandon = FAbandon;
    FVerification = QThread::create([chemin, abandon] { TxDossierAbime::InspecterEntier(chemin, abandon.get()); });
    QPointer<TfrmLogin> moi(this);
    QThread* fil = FVerification;
    // Connected before start, so that a very short check cannot finish unheard. The signal is
    // emitted in the other thread, so the slot runs later in the window's event loop; another
    // check may have replaced this one by then, and comparing fil with FVerification drops the
    // late news of the old one.
    connect(fil, &QThread::finished, this, [moi, fil, chemin] {
        if (moi && moi->FVerification == fil)
            moi->FinVerification(chemin);
    });
    FVerification->start(QThread::LowPriority);
}

// The outcome is read from EstMarque, not handed over by the thread. The banner changes only if
// that dossier is still the one open; Connecter tests the mark again for itself.
void TfrmLogin::FinVerification(const QString& chemin)
{
    if (TxDossierAbime::EstMarque(chemin) && Pareil(chemin, FDossierOuvert))
        AfficherBanniere(TexteDossierAbimeConnexion(chemin), true, true);
}

// Joins the check in slices of 50 ms and serves events such as repaints between them, but not
// clicks or keys, so that no second sign-in starts from inside this one.
void TfrmLogin::AttendreVerification()
{
    if (!FVerification || FVerification->isFinished())
        return;
    const QString avant = lblBanniere->Texte();
    AfficherBanniere(Traduire("Vérification du dossier avant de l'ouvrir…"), false);
    while (!FVerification->wait(50))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The earlier text comes back only if the waiting message is still showing: FinVerification
    // may have run during the loop and put a damage message there, which must stay.
    if (lblBanniere->Texte() == Traduire("Vérification du dossier avant de l'ouvrir…"))
        AfficherBanniere(avant, false);
}

// Builds and runs the window; true when the dialog was accepted. The forced title is set after the
// constructor has already prepared the texts, hence the call to PreparerSaisie to apply it before
// showing.
bool TfrmLogin::Executer(const QString& titre)
{
    auto f = std::make_unique<TfrmLogin>();
    ArrondirCoinsFenetre(f.get(), true);
    f->FTitreForce = titre;
    f->PreparerSaisie();
    // Centred on the screen it opens on.
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        f->move(zone.center() - QPoint(f->width() / 2, f->height() / 2));
    }
    return MontrerModal(f.get()) == QDialog::Accepted;
}

// ----- Dossiers -------------------------------------------------------------

void TfrmLogin::ConstruireDossiers()
{
    FDossiers = TxConnexion::Dossiers();
    lstDossier = new TZov_ListeDeroulante(pnlFormulaire);
    lstDossier->setObjectName(QStringLiteral("dossier"));
    lstDossier->SetTitre(Traduire("Dossier"));
    lstDossier->SetAvecCode(false);
    lstDossier->SetAvecVide(false);
    lstDossier->setVisible(!FDossiers.isEmpty());
    if (FDossiers.isEmpty())
        return;
    for (const TxDossier& d : FDossiers)
        lstDossier->Ajouter(d.Chemin, d.Etiquette());
    lstDossier->SetLectureSeule(FDossiers.size() == 1);
    // The last dossier used is preselected if the list still has it, otherwise the first one.
    // OnSelection is attached further down, after SetValeur, so this first value does not go
    // through DossierChange.
    QString valeur = TxConnexion::DernierDossier();
    if (valeur.isEmpty() || lstDossier->IndexDuCode(valeur) < 0)
        valeur = FDossiers.first().Chemin;
    lstDossier->SetValeur(valeur);
    lstDossier->SetMessage(FDossiers.size() < 2 ? Traduire("Le seul dossier connu de ce poste")
                                                : Traduire("Chaque dossier a ses propres utilisateurs"));
    lstDossier->OnSelection = [this](QObject*) { DossierChange(); };
    // Without a root folder the create, delete and sample buttons are built but stay hidden,
    // Disposer gives them no row, and RestaurationProposee answers false.
    FAvecRacine = !TxConnexion::RacineVue().isEmpty();
    const auto bouton = [this](const QString& libelle, void (TfrmLogin::*clic)()) {
        auto* b = new TZov_Bouton(pnlFormulaire);
        b->SetGenre(TxGenreBouton::gbSecondaire);
        b->SetLibelle(libelle);
        b->setVisible(FAvecRacine);
        b->OnClick = [this, clic](QObject*) { (this->*clic)(); };
        return b;
    };
    btnNouveauDossier = bouton(Traduire("Nouveau"), &TfrmLogin::NouveauDossierClick);
    btnSupprimerDossier = bouton(Traduire("Supprimer"), &TfrmLogin::SupprimerDossierClick);
    btnExempleDossier = bouton(Traduire("Dossier d'exemple"), &TfrmLogin::ExempleDossierClick);
    btnRestaurer = new TZov_Bouton(pnlFormulaire);
    btnRestaurer->setObjectName(QStringLiteral("restaurer"));
    btnRestaurer->SetGenre(TxGenreBouton::gbSecondaire);
    btnRestaurer->SetLibelle(Traduire("Restaurer une sauvegarde…"));
    btnRestaurer->SetGlyphe(GlypheFlecheGauche);
    btnRestaurer->hide();
    btnRestaurer->OnClick = [this](QObject*) { RestaurerClick(); };
    // The dossier open behind, when one is: the start may have opened none.
    FDossierOuvert = Connexion().EstOuverte() ? Rogner(Connexion().Params().Chemin) : QString();
    // Copied and cleared at once, so that a single login window tells this failure; a later one
    // tries the dossier in the ordinary way.
    const TxEchecDemarrage echec = EchecDemarrage();
    EchecDemarrage() = {};
    if (FDossierOuvert.isEmpty() && echec.Echec && Pareil(lstDossier->Valeur(), echec.Chemin)) {
        // The one the start could not open: said as it failed, not tried again.
        try {
            std::rethrow_exception(echec.Echec);
        } catch (const std::exception& e) {
            AfficherEchecOuverture(echec.Chemin, e);
        }
        return;
    }
    // A dossier that does not open stays named: the message says why, and
    // « Se connecter » tries it again rather than the one open behind it.
    if (!Pareil(lstDossier->Valeur(), FDossierOuvert))
        OuvrirDossier(lstDossier->Valeur());
    else
        LancerVerification();
}

const TxDossier* TfrmLogin::DossierListe(const QString& chemin) const
{
    for (const TxDossier& d : FDossiers)
        if (Pareil(d.Chemin, chemin))
            return &d;
    return nullptr;
}

// Offers a restoration in two cases: the file is marked damaged, or it is missing although its
// folder exists and it is not the dossier open. Archives and dossiers without a folder are left
// out. For D:\Bases\DEMO\DEMO.FDB the backslashes become slashes, so that the name DEMO.FDB can be
// taken on any platform, and that name is then looked for in Repertoire.
bool TfrmLogin::RestaurationProposee() const
{
    if (!lstDossier || !FAvecRacine)
        return false;
    const TxDossier* d = DossierListe(lstDossier->Valeur());
    if (!d || d->Archive || Rogner(d->Repertoire).isEmpty())
        return false;
    const QString chemin = Rogner(d->Chemin);
    if (TxDossierAbime::EstMarque(chemin))
        return true;
    // Its file gone from its folder (its folder still a dossier's).
    const QString fichier = QDir(d->Repertoire).filePath(QFileInfo(QString(chemin).replace(u'\\', u'/')).fileName());
    return QFileInfo(d->Repertoire).isDir() && !QFileInfo::exists(fichier) && !Pareil(chemin, FDossierOuvert);
}

// Builds the banner by adding to the basic sentence what helps with this failure: advice on the
// server account when a named account was refused, the location of the base, and the restoration
// hint under the same test that makes AfficherBanniere show the button.
void TfrmLogin::AfficherEchecOuverture(const QString& chemin, const std::exception& e)
{
    QString message = TexteDossierFerme(e);
    const TxParamsConnexion params = TxConnexion::ParamsDossier(chemin);
    if (EstCompteRefuse(e) && !Rogner(params.Utilisateur).isEmpty())
        message += u' '
            + Format(Traduire("Le serveur Firebird ne reconnaît pas le compte %s, ou plus son mot de passe. Vérifiez ce compte sur le "
                              "serveur Firebird et son mot de passe dans %s (« ZovRivura proteger-config » après l'avoir retapé)."),
                     {Rogner(params.Utilisateur), TxConnexion::CheminConfig()});
    // A damaged file's sentence names it; any other names the base and the
    // engine that opens it.
    if (!TxDossierAbime::EstAbime(e) && params.EstRenseigne())
        message += u'\n' + Format(Traduire("Base : %s"), {params.TexteBase()});
    if (!TxDossierAbime::EstAbime(e) && RestaurationProposee())
        message += u'\n' + Traduire("« Restaurer une sauvegarde… » remet sa dernière sauvegarde à la place de sa base.");
    // A refusal the program explains (held by another program) is a warning.
    AfficherBanniere(message, true, ClasserEchec(e).Explique());
}

void TfrmLogin::RestaurerClick()
{
    const TxDossier* d = lstDossier ? DossierListe(lstDossier->Valeur()) : nullptr;
    if (!d)
        return;
    // A copy, because DossierListe returns a pointer into FDossiers, which RelireDossiers
    // replaces.
    const TxDossier dossier = *d;
    QString message;
    const bool fait = xRestaurerDepuisConnexion(dossier, message);
    // Asked of the connection again after success and failure alike: later steps compare the list
    // with this path, so it must name what is open now and not what was open before the
    // restoration.
    FDossierOuvert = Connexion().EstOuverte() ? Rogner(Connexion().Params().Chemin) : QString();
    if (!fait) {
        if (!message.isEmpty())
            AfficherBanniere(message, true, true);
        Disposer();
        return;
    }
    // The dossier restored opens as any other, its accounts those of its backup.
    if (OuvrirDossier(dossier.Chemin))
        AfficherBanniere(message + u' ' + Traduire("Identifiez-vous pour l'ouvrir."), false);
}

// Puts the list back on the dossier really open. FChangementDossier keeps DossierChange from
// taking this for a user's choice.
void TfrmLogin::RemettreDossier()
{
    FChangementDossier = true;
    lstDossier->SetValeur(FDossierOuvert);
    FChangementDossier = false;
}

void TfrmLogin::DossierChange()
{
    if (FChangementDossier)
        return;
    const QString v = lstDossier->Valeur();
    if (!v.isEmpty() && !Pareil(v, FDossierOuvert))
        OuvrirDossier(v);
}

// Switches the shared connection and has two kinds of failure. If the new dossier does not open,
// the previous parameters are opened again when there was a connection before, and FDossierOuvert
// goes on naming that one. If a step after the opening fails, the new connection stays in place,
// and the caller gets false with a banner.
bool TfrmLogin::OuvrirDossier(const QString& chemin)
{
    const TxParamsConnexion params = TxConnexion::ParamsDossier(chemin);
    if (!params.EstRenseigne()) {
        AfficherBanniere(Traduire("Ce dossier n'est pas configuré."), true);
        return false;
    }
    // Both values are taken before Fermer, because the fallback in the catch needs them after the
    // connection has changed.
    const TxParamsConnexion precedents = Connexion().Params();
    const bool etaitOuvert = Connexion().EstOuverte();
    try {
        Connexion().Fermer();
        Connexion().Ouvrir(params);
    } catch (const std::exception& e) {
        // The dossier open before stays open behind; nobody signs into it
        // under the name of the one chosen (Connecter opens that one first).
        try {
            Connexion().Fermer();
            if (etaitOuvert)
                Connexion().Ouvrir(precedents);
        } catch (const std::exception&) {
        }
        // Only what is open is said open: the list's choice is tried again.
        if (!Connexion().EstOuverte())
            FDossierOuvert.clear();
        AfficherEchecOuverture(chemin, e);
        return false;
    }
    try {
        FDossierOuvert = chemin;
        LancerVerification();
        TxReferences::Vider();
        // The banner is emptied before PreparerSaisie, which may put its own message there. The
        // sample dossier's hint, when there is one, comes last and replaces it.
        AfficherBanniere(QString(), false);
        PreparerSaisie();
        Disposer();
        const QString indice = TxExemple::IndiceConnexion();
        if (!indice.isEmpty())
            AfficherBanniere(indice, false);
        return true;
    } catch (const std::exception& e) {
        AfficherBanniere(TexteDossierFerme(e), true);
        return false;
    }
}

// Rebuilds the list without opening anything: the flag mutes DossierChange while the values
// change, so callers call OuvrirDossier themselves. A choice the list does not have, an empty one
// for instance, falls back on the dossier open.
void TfrmLogin::RelireDossiers(const QString& choisir)
{
    FDossiers = TxConnexion::Dossiers();
    FChangementDossier = true;
    lstDossier->Vider();
    for (const TxDossier& d : FDossiers)
        lstDossier->Ajouter(d.Chemin, d.Etiquette());
    lstDossier->SetLectureSeule(FDossiers.size() == 1);
    lstDossier->SetValeur(lstDossier->IndexDuCode(choisir) >= 0 ? choisir : FDossierOuvert);
    FChangementDossier = false;
    // A dossier made or deleted here changes what the list says of itself.
    lstDossier->setVisible(!FDossiers.isEmpty());
    lstDossier->SetMessage(FDossiers.size() < 2 ? Traduire("Le seul dossier connu de ce poste")
                                                : Traduire("Chaque dossier a ses propres utilisateurs"));
    Disposer();
}

void TfrmLogin::NouveauDossierClick()
{
    QString code, nom;
    if (!SaisirTexte(Traduire("Nouveau dossier"), Traduire("Code du dossier - court, sans accent : DEMO, SOC01"), code, 20))
        return;
    if (!SaisirTexte(Traduire("Nouveau dossier"), Traduire("Raison sociale - ce qui s'affichera dans la liste"), nom, 80))
        return;
    TxDossier d;
    try {
        d = TxConnexion::CreerDossier(code, nom);
    } catch (const std::exception& e) {
        AfficherBanniere(TexteException(e), true);
        return;
    }
    RelireDossiers(d.Chemin);
    // OuvrirDossier empties the banner on its way, so the message about the new dossier is written
    // after it returns true. When it returns false, its own explanation stays on screen.
    if (OuvrirDossier(d.Chemin))
        AfficherBanniere(Format(Traduire("Dossier %s créé. Créez maintenant son administrateur."), {d.Code}), false);
}

void TfrmLogin::ExempleDossierClick()
{
    const QString code = TxExemple::CodeLibre(QStringLiteral("EXEMPLE"));
    // The passwords are drawn for the dossier: the question names the
    // accounts only.
    if (!Confirmer(TxPhrase::DuProgramme(Format(Traduire("Créer le dossier d'exemple %s ?"), {code}) + u'\n'
                   + Format(Traduire("Une société fictive, deux comptes (%s et %s), des données de démonstration limitées à trente lignes par table."),
                            {Administrateur, QStringLiteral("employe")})), {}, TxGenreBouton::gbPrimaire))
        return;
    TxDossierExemple d;
    try {
        // Lives inside the try block, so the hourglass is gone before the catch shows its banner
        // and before the new dossier is opened.
        TxSablier sablier;
        d = TxExemple::CreerDossier(code, Traduire("Rorade Exemple"), QStringLiteral("rivura"), {});
    } catch (const std::exception& e) {
        AfficherBanniere(TexteException(e), true);
        return;
    }
    RelireDossiers(d.Chemin);
    if (OuvrirDossier(d.Chemin))
        AfficherBanniere(Format(Traduire("Dossier %s créé. Entrez avec %s / %s."), {code, Administrateur, d.MotDePasseAdministrateur}),
                         false);
    d.MotDePasseAdministrateur.fill(u'\0');
    d.MotDePasseEmploye.fill(u'\0');
}

// Answers true without looking when the dossier is not the one open, as there is then no
// connection to ask. Otherwise two hosts A and B give false and the plural sentence with 2 and "A,
// B". A listing that fails counts as an empty one.
bool TfrmLogin::DossierLibre(const QString& chemin, QString& message)
{
    if (!Pareil(chemin, FDossierOuvert) || !Connexion().EstOuverte())
        return true;
    QStringList hotes;
    try {
        for (const TxFenetreOuverte& f : FenetresOuvertes())
            hotes << f.Hote;
    } catch (const std::exception&) {
        hotes.clear();
    }
    if (hotes.isEmpty())
        return true;
    message = Format(TraduirePluriel(QStringLiteral("Ce dossier est ouvert sur %d autre poste (%s) : il ne se supprime pas tant "
                                                    "qu'on y travaille."),
                                     QStringLiteral("Ce dossier est ouvert sur %d autres postes (%s) : il ne se supprime pas tant "
                                                    "qu'on y travaille."),
                                     int(hotes.size())),
                     {int(hotes.size()), hotes.join(QStringLiteral(", "))});
    return false;
}

// Closes the connection first when it is on this dossier, whose folder is about to be moved. The
// move is tried up to ten times with 300 ms between tries, thus 9 waits or 2.7 s in all. After the
// last failure the dossier is opened again; the reason survives in message, which the caller
// displays afterwards.
bool TfrmLogin::SupprimerDossierChoisi(const QString& chemin, const QString& code, QString& message)
{
    const bool ouvert = Pareil(chemin, FDossierOuvert);
    if (ouvert) {
        Connexion().Fermer();
        FDossierOuvert.clear();
    }
    for (int essai = 1;; ++essai) {
        try {
            TxConnexion::SupprimerDossier(code);
            break;
        } catch (const std::exception& e) {
            if (essai < 10) {
                QThread::msleep(300);
                continue;
            }
            message = TexteException(e);
            if (ouvert)
                OuvrirDossier(chemin);
            return false;
        }
    }
    // The empty choice makes RelireDossiers fall back on FDossierOuvert, itself empty if the
    // deleted dossier was the one open. The first dossier left is then opened and RemettreDossier
    // aligns the list with it. With none left, PreparerSaisie and Disposer only reset the form.
    RelireDossiers(QString());
    bool aucun = false;
    if (ouvert) {
        if (FDossiers.isEmpty()) {
            aucun = true;
            PreparerSaisie();
            Disposer();
        } else if (OuvrirDossier(FDossiers.first().Chemin)) {
            RemettreDossier();
        }
    }
    message = Format(Traduire("Dossier %s déplacé dans %s : il reste récupérable."), {code, QStringLiteral("_Supprimes")});
    if (aucun)
        message += u' ' + Traduire("Il ne reste aucun dossier : créez-en un.");
    return true;
}

// The guards come in order: nobody else at work in the dossier, the code typed again, an
// administrator's agreement, then the journal entry. A guard that fails returns before
// SupprimerDossierChoisi, the step that closes and moves the dossier. The typed code is compared
// without regard to case, so demo confirms DEMO.
void TfrmLogin::SupprimerDossierClick()
{
    const QString chemin = lstDossier->Valeur();
    QString code;
    for (const TxDossier& d : FDossiers)
        if (Pareil(d.Chemin, chemin)) {
            code = d.Code;
            break;
        }
    if (code.isEmpty())
        return;
    QString message;
    if (!DossierLibre(chemin, message)) {
        AfficherBanniere(message, true);
        return;
    }
    QString saisi;
    if (!SaisirTexte(Format(Traduire("Supprimer le dossier %s"), {code}),
                     Traduire("Retapez le code pour confirmer - le dossier sera déplacé dans _Supprimes, pas détruit"), saisi, 20))
        return;
    if (Rogner(saisi).compare(code, Qt::CaseInsensitive) != 0) {
        AfficherBanniere(Traduire("Le code ne correspond pas : rien n'a été supprimé."), true);
        return;
    }
    int32_t auteur = 0;
    if (!AdministrateurConfirme(chemin, code, auteur, message)) {
        if (!message.isEmpty())
            AfficherBanniere(message, true);
        return;
    }
    try {
        TxUtilisateurs::JournaliserSuppressionDossier(auteur, code);
    } catch (const std::exception& e) {
        // Not noted, not deleted: the journal is the deletion's only trace.
        AfficherBanniere(TexteException(e) + u' ' + Traduire("Rien n'a été supprimé."), true);
        return;
    }
    const bool ok = SupprimerDossierChoisi(chemin, code, message);
    AfficherBanniere(message, !ok);
}

// True lets the deletion go on. auteur stays 0 when the dossier has no established account, as
// nobody could then confirm; otherwise it becomes the id of the administrator authenticated. A
// cancelled question returns false with an empty message, which the caller takes as nothing to
// say.
bool TfrmLogin::AdministrateurConfirme(const QString& chemin, const QString& code, int32_t& auteur, QString& message)
{
    auteur = 0;
    message.clear();
    // The dossier's own accounts decide: it must be the one open here.
    if (!Pareil(chemin, FDossierOuvert) || !Connexion().EstOuverte()) {
        message = Traduire("Ce dossier ne s'ouvre pas : aucun de ses administrateurs ne peut confirmer sa suppression. Rien "
                           "n'a été supprimé.");
        return false;
    }
    try {
        if (TxUtilisateurs::AucunCompteEtabli())
            return true;
    } catch (const std::exception& e) {
        message = TexteException(e) + u' ' + Traduire("Rien n'a été supprimé.");
        return false;
    }
    const QString titre = Format(Traduire("Supprimer le dossier %s"), {code});
    QString identifiant, motDePasse;
    if (!SaisirTexte(titre, Traduire("Identifiant d'un administrateur de ce dossier"), identifiant, TxUtilisateurs::LongueurMaxCode))
        return false;
    if (!SaisirTexte(titre, Format(Traduire("Mot de passe de %s"), {Rogner(identifiant)}), motDePasse,
                     TxUtilisateurs::LongueurMaxMdp, true))
        return false;
    TxUtilisateur u;
    try {
        TxSablier sablier;
        // Checked as a login is: the same failure count and lock-out.
        u = TxUtilisateurs::Authentifier(identifiant, motDePasse);
    } catch (const std::exception& e) {
        motDePasse.fill(u'\0');
        message = TexteException(e) + u' ' + Traduire("Rien n'a été supprimé.");
        return false;
    }
    motDePasse.fill(u'\0');
    // The password was right but the account is no administrator: the attempt is journaled as a
    // failed connection of that account before the message is set.
    if (!u.EstAdmin) {
        TxUtilisateurs::JournaliserConnexion(u.Id, false, QStringLiteral("Suppression du dossier %1 refusée : pas administrateur").arg(code));
        message = Traduire("Seul un administrateur de ce dossier peut le supprimer : rien n'a été supprimé.");
        return false;
    }
    auteur = u.Id;
    return true;
}

// ----- Accounts -------------------------------------------------------------

void TfrmLogin::ConstruireIdentifiants()
{
    lstIdentifiant = new TZov_ListeDeroulante(pnlFormulaire);
    lstIdentifiant->setObjectName(QStringLiteral("identifiants"));
    lstIdentifiant->SetTitre(Traduire("Identifiant"));
    lstIdentifiant->SetAvecCode(true);
    lstIdentifiant->SetAvecVide(false);
    lstIdentifiant->hide();
    lstIdentifiant->OnValider = [this](QObject*) { ApresIdentifiant(); };
}

// Resets the form for the connection as it stands. Creation mode is chosen only if a dossier is
// open, is not newer than the program, has no active account, and CreerAdministrateurInitial has
// thrown. When that call succeeds, the ordinary sign-in follows.
void TfrmLogin::PreparerSaisie()
{
    FMode = TxModeLogin::mlConnexion;
    QString plusRecent;
    // No dossier open (it did not open): its banner stays, nothing is asked of it.
    try {
        // A newer program's dossier gets no first account from this one.
        if (Connexion().EstOuverte() && !TxMiseANiveau::DossierPlusRecent(plusRecent) && TxUtilisateurs::AucunCompteActif()) {
            try {
                TxUtilisateurs::CreerAdministrateurInitial();
            } catch (const std::exception&) {
                FMode = TxModeLogin::mlCreationAdmin;
            }
        }
    } catch (const std::exception& e) {
        AfficherBanniere(PhraseAvecRaison(Traduire("Base inaccessible"), TexteException(e)), true);
    }
    MajTextes();
    edtMotDePasse->SetTexte(QString());
    edtConfirmation->SetTexte(QString());
    for (TZov_Champ* c : {edtIdentifiant, edtNom, edtMotDePasse, edtConfirmation})
        c->Accepter();
    if (FMode == TxModeLogin::mlCreationAdmin) {
        edtIdentifiant->SetTexte(QString());
        edtNom->SetTexte(QString());
    } else if (Rogner(edtIdentifiant->Texte()).isEmpty()) {
        // Reached only when the identifier field is empty, so an identifier already typed survives
        // a change of dossier. A remembered one also ticks the box, so that signing in again
        // writes it back.
        const QString dernier = LireDernierUtilisateur();
        edtIdentifiant->SetTexte(dernier);
        chkSouvenir->SetCoche(!dernier.isEmpty());
    }
    RemplirIdentifiants();
    // Called a second time because RemplirIdentifiants has just changed the number of accounts, on
    // which the choice between the list and the free field depends.
    MajTextes();
    if (isVisible())
        Focaliser();
}

// Lists the active accounts at sign-in. A failed read leaves the list empty, and MajTextes then
// shows the free field instead. The identifier already in the field is selected if the list has
// it; failing that, a sole account is chosen by itself. With several accounts and no match,
// nothing is selected here.
void TfrmLogin::RemplirIdentifiants()
{
    lstIdentifiant->Vider();
    if (FMode == TxModeLogin::mlConnexion) {
        try {
            for (const TxCodeLibelle& c : TxUtilisateurs::ListerActifs())
                lstIdentifiant->Ajouter(c.Code, c.Libelle);
        } catch (const std::exception&) {
            lstIdentifiant->Vider();
        }
    }
    const QString t = Rogner(edtIdentifiant->Texte());
    const int i = t.isEmpty() ? -1 : lstIdentifiant->IndexDuCode(t);
    if (i >= 0)
        lstIdentifiant->SetValeur(lstIdentifiant->Element(i).Code);
    else if (lstIdentifiant->NbElements() == 1)
        lstIdentifiant->SetIndexElement(0);
}

// Reads whichever of the two controls is in use. isHidden tests the control's own hidden state and
// not its presence on screen, so the answer also holds before the window is shown.
QString TfrmLogin::IdentifiantSaisi() const
{
    if (lstIdentifiant && !lstIdentifiant->isHidden())
        return Rogner(lstIdentifiant->Valeur());
    return Rogner(edtIdentifiant->Texte());
}

void TfrmLogin::Focaliser()
{
    // The remedy first, when the dossier needs one.
    if (btnRestaurer && !btnRestaurer->isHidden()) {
        btnRestaurer->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With an identifier known, the password is what is left to type. In creation mode this test
    // fails, the list is hidden, and the focus goes to the free identifier field.
    if (FMode == TxModeLogin::mlConnexion && !IdentifiantSaisi().isEmpty())
        edtMotDePasse->Focaliser();
    else if (!lstIdentifiant->isHidden())
        lstIdentifiant->Focaliser();
    else
        edtIdentifiant->Focaliser();
}

// Derives texts and visibility from FMode, FTitreForce and the number of accounts, creation mode
// winning over a forced title. The list and the free identifier field exclude each other: with 3
// accounts at sign-in the list shows, with none the field does, and in creation it is the field
// again. Disposer comes last, as it decides the rows from these visibilities.
void TfrmLogin::MajTextes()
{
    if (FMode == TxModeLogin::mlCreationAdmin) {
        lblTitre->SetTexte(Traduire("Premier démarrage"));
        lblSousTitre->SetTexte(Traduire("Aucun compte n'existe encore. Créez le compte administrateur : il pourra ensuite déclarer les autres utilisateurs et leurs droits."));
        btnValider->SetLibelle(Traduire("Créer le compte"));
    } else if (!FTitreForce.isEmpty()) {
        lblTitre->SetTexte(Traduire(FTitreForce));
        lblSousTitre->SetTexte(Traduire("Choisissez le dossier à ouvrir, ou créez-en un, puis identifiez-vous. Quitter ferme Zov Rorade."));
        btnValider->SetLibelle(Traduire("Ouvrir le dossier"));
    } else {
        lblTitre->SetTexte(Traduire("Connexion"));
        lblSousTitre->SetTexte(Traduire("Identifiez-vous pour ouvrir votre société."));
        btnValider->SetLibelle(Traduire("Se connecter"));
    }
    const bool creation = FMode == TxModeLogin::mlCreationAdmin;
    edtNom->setVisible(creation);
    edtConfirmation->setVisible(creation);
    chkSouvenir->setVisible(!creation);
    lnkOubli->setVisible(!creation);
    lnkOubli->SetTexte(Traduire("Mot de passe oublié ?"));
    const bool liste = !creation && lstIdentifiant && lstIdentifiant->NbElements() > 0;
    if (lstIdentifiant)
        lstIdentifiant->setVisible(liste);
    edtIdentifiant->setVisible(!liste);
    Disposer();
}

// Changes the mode but, unlike PreparerSaisie, neither empties the fields nor tries to create an
// account. The list is filled before MajTextes, which needs its count.
void TfrmLogin::SetMode(TxModeLogin v)
{
    FMode = v;
    RemplirIdentifiants();
    MajTextes();
}

// The restore button follows each message: an error shows it when RestaurationProposee agrees, and
// a neutral message hides it. alerte matters only together with erreur. The layout is redone
// because the height of the text moves the rows below it.
void TfrmLogin::AfficherBanniere(const QString& texte, bool erreur, bool alerte)
{
    if (btnRestaurer)
        btnRestaurer->setVisible(erreur && RestaurationProposee());
    lblBanniere->SetTexte(texte);
    lblBanniere->SetCouleur(!erreur ? Couleurs().TexteFaible : alerte ? Couleurs().Alerte : Couleurs().Danger);
    Disposer();
    lblBanniere->update();
}

void TfrmLogin::ChampValider() { btnValiderClick(); }

// On true from either path the dialog is accepted after two steps that do not hold it back: the
// answer to the upgrade offer is not used, and MiseANiveauProposee is set whatever it was; the
// closings are then caught up. On false the window stays, unless Connecter has already rejected
// it.
void TfrmLogin::btnValiderClick()
{
    const bool ok = FMode == TxModeLogin::mlCreationAdmin ? CreerAdministrateur() : Connecter();
    if (!ok)
        return;
    // A dossier behind the program is offered its upgrade before its years
    // are closed: the new schema closes them, and faster.
    if (Connexion().EstOuverte() && Session().EstOuverte()) {
        QString erreur;
        ProposerMiseANiveau(Session().Utilisateur().EstAdmin, QString(), erreur);
        MiseANiveauProposee() = true;
    }
    RattraperClotures();
    accept();
}

// Runs inside the opening of an administrator's session and shows its progress in the banner. An
// exception ends the work without a message and lets the opening go on.
void TfrmLogin::RattraperComptes()
{
    try {
        QElapsedTimer montre;
        montre.start();
        // Starts 1000 ms in the past so that the first report passes the 250 ms test: at 0 ms the
        // difference is already 1000. A report at 100 ms is then skipped and one at 260 ms is
        // shown.
        qint64 dit = -1000;
        TxRattrapageComptes r;
        TxComptabilite::RattraperComptesUneFois(r, [&](int32_t faites, int32_t nombre) {
            // Said at once, then about every quarter of a second.
            if (faites > 0 && montre.elapsed() - dit < 250)
                return;
            dit = montre.elapsed();
            AfficherBanniere(nombre == 0 ? Traduire("Recherche des tiers sans compte comptable…")
                                         : Format(Traduire("Comptes comptables des tiers qui n'en ont pas : %d sur %d…"), {faites, nombre}),
                             false);
            // Lets the banner repaint between two reports while clicks and keys wait, since the
            // sign-in is still under way higher on the stack.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception&) {
    }
}

// One report for the whole process, which outlives the login window. RattraperClotures resets it
// first, so that a closed connection, an archive or a failure leaves an empty report and not that
// of an earlier sign-in.
TxBilanRattrapage& RattrapageDeLaConnexion()
{
    static TxBilanRattrapage b;
    return b;
}

void TfrmLogin::RattraperClotures()
{
    RattrapageDeLaConnexion() = TxBilanRattrapage();
    if (!Connexion().EstOuverte() || TxConnexion::EstArchiveOuverte())
        return;
    try {
        const auto dire = [this](const QString& texte) {
            AfficherBanniere(texte, false);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // The banner goes with the window: the main window says the outcome.
        RattrapageDeLaConnexion() = TxClotures::RattraperEtDire(
            {},
            [&](int32_t annee, int rang, int nombre) {
                dire(Format(Traduire("Clôture des règlements de %d avant l'ouverture (%d sur %d)…"), {annee, rang, nombre}));
            },
            [&](int32_t annee, int rang, int nombre) {
                dire(Format(Traduire("Archive des règlements de %d (%d sur %d)…"), {annee, rang, nombre}));
            },
            [&](DateHeure du, int rang, int nombre) {
                dire(Format(Traduire("Clôture des règlements %s avant l'ouverture (%d sur %d)…"),
                            {TxClotures::NomPeriode(QStringLiteral("MOIS"), du), rang, nombre}));
            },
            // The main window writes the archives in the background when it can.
            !LectureFondActive);
    } catch (const std::exception&) {
        // The server went away: the main window's start tries again.
    }
}

void TfrmLogin::btnQuitterClick() { reject(); }

// Unlocking needs an open dossier and a chosen account; without a dossier the user is sent to an
// administrator. After a success the field is emptied and focused, because the user still has to
// sign in with the new password.
void TfrmLogin::lnkOubliClick()
{
    if (!Connexion().EstOuverte()) {
        Informer(TxPhrase::DuProgramme(Traduire("La réinitialisation d'un mot de passe est faite par un administrateur, depuis Administration puis Utilisateurs et droits.")
                 + QStringLiteral("\n\n") + Traduire("Contactez la personne qui gère les comptes de votre société.")));
        return;
    }
    const QString id = IdentifiantSaisi();
    if (id.isEmpty()) {
        Informer(TraduirePhrase("Choisissez d'abord votre compte, puis cliquez de nouveau sur « Mot de passe oublié »."));
        return;
    }
    if (xDebloquerAdministrateur(id)) {
        edtMotDePasse->SetTexte(QString());
        AfficherBanniere(Traduire("Le mot de passe est changé : entrez maintenant avec le nouveau."), false);
        edtMotDePasse->Focaliser();
    }
}

// ----- The road to a session -------------------------------------------------

bool TfrmLogin::ImposerMotDePasse(TxUtilisateur& u, const QString& motDePasse)
{
    // Whether a change is due must be known before the session opens, so an exception from this
    // test refuses the sign-in. When no change is due, the method returns true and leaves the form
    // alone.
    bool requis = false;
    try {
        requis = TxExemple::DoitChangerMotDePasse(u.Id);
    } catch (const std::exception& e) {
        AfficherBanniere(TexteException(e), true);
        return false;
    }
    if (!requis)
        return true;
    // The caller's hourglass is still on here and would cover the password dialog. Connecter's own
    // TxSablier copes with a stack already emptied.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The untouched first account of a new dossier: its administrator is greeted, not a name to define.
    if (TxUtilisateurs::NomADefinir(u.Nom) ? xChoisirPremierMotDePasse(u.Id, motDePasse)
                                           : xImposerNouveauMotDePasse(u.Id, u.Nom, motDePasse))
        return true;
    edtMotDePasse->SetTexte(QString());
    AfficherBanniere(Traduire("La session ne s'ouvre qu'une fois votre mot de passe choisi."), true);
    edtMotDePasse->Focaliser();
    return false;
}

// Asks for a name without making it a condition: a cancelled question or a failed write lets the
// sign-in go on. u.Nom changes only after PoserNom has succeeded, so the session opened next from
// the same object carries the stored name.
void TfrmLogin::DemanderNom(TxUtilisateur& u)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QString nom;
    if (!xDemanderNomCompte(nom))
        return;
    try {
        TxUtilisateurs::PoserNom(u.Id, nom);
        u.Nom = nom;
    } catch (const std::exception& e) {
        AfficherBanniere(TexteException(e), true);
    }
}

// The checks go from the dossier to the person: damage, the right dossier open, the end of the
// file inspection, the server, the program's version, then the password, a forced change, the
// entry control and the session. True means a session is open; closing the dialog is left to
// btnValiderClick.
bool TfrmLogin::Connecter()
{
    // A dossier met damaged in this process stays refused, whatever a new
    // try would read.
    if (const QString choisi =
            lstDossier && !lstDossier->Valeur().isEmpty() ? lstDossier->Valeur() : Connexion().Params().Chemin;
        TxDossierAbime::EstMarque(choisi)) {
        AfficherBanniere(TexteDossierAbimeConnexion(choisi), true, true);
        return false;
    }
    // The dossier the list names is the one signed into: one that did not
    // open is tried again, what was typed kept.
    if (lstDossier && !lstDossier->Valeur().isEmpty() && !Pareil(lstDossier->Valeur(), FDossierOuvert)) {
        // Kept aside because OuvrirDossier goes through PreparerSaisie, which empties the password
        // field and rebuilds the account list. The account is selected again only if the dossier
        // just opened has it.
        const QString identifiant = edtIdentifiant->Texte();
        const QString choisi = lstIdentifiant->Valeur();
        QString motDePasse = edtMotDePasse->Texte();
        const bool ouvert = OuvrirDossier(lstDossier->Valeur());
        if (ouvert) {
            if (!Rogner(identifiant).isEmpty())
                edtIdentifiant->SetTexte(identifiant);
            if (!choisi.isEmpty() && lstIdentifiant->IndexDuCode(choisi) >= 0)
                lstIdentifiant->SetValeur(choisi);
            edtMotDePasse->SetTexte(motDePasse);
        }
        motDePasse.fill(u'\0');
        if (!ouvert)
            return false;
    }
    // The whole reading of its file ends before any session reads it.
    AttendreVerification();
    // Tested again after the wait: the inspection may have marked the file while its finished
    // signal has not yet reached FinVerification.
    if (const QString ouvert = Connexion().EstOuverte() ? Connexion().Params().Chemin : QString();
        !ouvert.isEmpty() && Pareil(ouvert, FDossierOuvert) && TxDossierAbime::EstMarque(ouvert)) {
        AfficherBanniere(TexteDossierAbimeConnexion(ouvert), true, true);
        return false;
    }
    // A second turn happens only when OuvrirSession asks for one after an upgrade. It starts again
    // from the fields, so the account is authenticated and its rights are read on the upgraded
    // dossier.
    for (;;) {
        edtIdentifiant->Accepter();
        edtMotDePasse->Accepter();
        lstIdentifiant->Accepter();
        const QString identifiant = IdentifiantSaisi();
        if (identifiant.isEmpty()) {
            TZov_ChampBase* champ = lstIdentifiant->isHidden() ? static_cast<TZov_ChampBase*>(edtIdentifiant) : lstIdentifiant;
            champ->Refuser(Traduire("Obligatoire"));
            champ->Focaliser();
            return false;
        }
        btnValider->setEnabled(false);
        TxSablier sablier;
        // Gives the button back on each way out of this turn, whether a return, an exception or
        // the end of the loop body, so no exit has to remember it.
        struct Retablir {
            TZov_Bouton* b;
            ~Retablir() { b->setEnabled(true); }
        } retablir{btnValider};
        // The server was lost since the dossier was opened: a new attachment
        // first (the one lost is never used again), made at once when the
        // server was seen answering, else tried off this window.
        if (TxReconnexion::Perdue(Connexion())) {
            // The state is asked again because no result is taken from Relancer: if the link is
            // still lost, the sign-in stops with a banner and what was typed stays in the fields.
            TxReconnexion::Relancer();
            if (TxReconnexion::Perdue(Connexion())) {
                AfficherBanniere(TexteServeurAbsent(), true);
                return false;
            }
        }
        // A dossier a newer program upgraded is refused before anything is
        // written into it: authenticating stamps the account and the journal.
        QString rapport;
        if (TxMiseANiveau::DossierPlusRecent(rapport)) {
            sablier.Normal();
            TxEtatFichier etat;
            // An empty name means no update is ready, and the refusal alone is shown. After a
            // successful installation the dialog is rejected and false returned, so that
            // btnValiderClick does not accept it; an installation that did not succeed leaves the
            // window open with its message.
            const QString fichier = TxMiseAJour::FichierPret(TxConnexion::DossierMiseAJour(), etat);
            if (!fichier.isEmpty()
                && Confirmer(TxPhrase::DuProgramme(rapport + QStringLiteral("\n\n")
                             + Format(Traduire("La mise à jour %s est prête dans le dossier partagé. L'installer maintenant ? Le système demande l'autorisation d'un administrateur ; une fois la version installée, Zov Rorade se ferme."),
                                      {VersionAffichable(TxMiseAJour::VersionDuFichier(fichier))})), {}, TxGenreBouton::gbPrimaire)) {
                const TxIssueInstallation r = InstallerAvecSuivi(fichier);
                if (r.Installee()) {
                    // An earlier attempt's refusal is not left behind the success.
                    AfficherBanniere(QString(), false);
                    DireIssueInstallation(r);
                    reject();
                    return false;
                }
                AfficherBanniere(r.Message, true);
                return false;
            }
            AfficherBanniere(rapport, true);
            return false;
        }
        QString motDePasse = edtMotDePasse->Texte();
        TxUtilisateur u;
        try {
            u = TxUtilisateurs::Authentifier(identifiant, motDePasse);
        } catch (const std::exception& e) {
            motDePasse.fill(u'\0');
            // A damaged file is no wrong password: said as it is, the fields left.
            if (TxDossierAbime::EstAbime(e)) {
                AfficherBanniere(TexteDossierFerme(e), true, true);
                return false;
            }
            // The identifier and the password are both marked, without saying which one caused the
            // refusal. Only the password is emptied, and it takes the focus for another try.
            edtMotDePasse->SetTexte(QString());
            edtMotDePasse->SetEnErreur(true);
            edtIdentifiant->SetEnErreur(true);
            lstIdentifiant->SetEnErreur(true);
            QString message = TexteException(e);
            try {
                // The hint is an extra: should looking for it fail, the message of the
                // authentication is shown without it.
                const QString indice = Connexion().EstOuverte() ? TxExemple::IndiceConnexion(identifiant) : QString();
                if (!indice.isEmpty())
                    message += u' ' + indice;
            } catch (const std::exception&) {
            }
            AfficherBanniere(message, true);
            edtMotDePasse->Focaliser();
            return false;
        }
        // Comes after the authentication, as it needs the account's id, and before OuvrirSession,
        // so that a user who declines to choose a password gets no session.
        const bool impose = ImposerMotDePasse(u, motDePasse);
        motDePasse.fill(u'\0');
        motDePasse.clear();
        if (!impose)
            return false;
        if (TxUtilisateurs::NomADefinir(u.Nom))
            DemanderNom(u);
        // The entry control can refuse in two ways: false alone keeps the window for another try,
        // and false with quitter set closes it through reject. An exception counts as a refusal
        // with its text in the banner.
        bool quitter = false;
        try {
            if (!ControlerEntree(quitter)) {
                if (quitter)
                    reject();
                return false;
            }
        } catch (const std::exception& e) {
            AfficherBanniere(TexteException(e), true);
            return false;
        }
        bool recommencer = false;
        const bool ouverte = OuvrirSession(u, recommencer);
        // Damage met on the way (a read whose failure the opening passes
        // over): the session does not begin.
        if (ouverte && TxDossierAbime::EstMarque(Connexion().Params().Chemin)) {
            // OuvrirSession has already succeeded, so both the global session and the context set
            // by PoserContexteSession have to be undone. A failure to reset the context must not
            // hide the message about the damage.
            Session().Fermer();
            try {
                PoserContexteSession(0, QString());
            } catch (const std::exception&) {
            }
            AfficherBanniere(TexteDossierAbimeConnexion(Connexion().Params().Chemin), true, true);
            return false;
        }
        if (!recommencer)
            return ouverte;
    }
}

// Fills the global session, then leaves its traces in the dossier and on this computer. False with
// recommencer set means the dossier was upgraded and the caller must authenticate again; false
// alone comes with a banner. The session is opened first because Poste is read from it, so the
// ways out with false close it and put the context back to user 0.
bool TfrmLogin::OuvrirSession(TxUtilisateur& u, bool& recommencer)
{
    recommencer = false;
    Session().Ouvrir(u);
    try {
        try {
            // This registration may fail without stopping the sign-in. The rights, options and
            // context read or set below may not: their exceptions go to the outer catch.
            EnregistrerSession(u.Id, u.Nom, Session().Poste());
        } catch (const std::exception&) {
        }
        Session().DefinirDroits(TxUtilisateurs::LireDroits(u.Id));
        Session().DefinirOptions(TxUtilisateurs::LireOptionsFines(u.Id));
        PoserContexteSession(u.Id, Session().Poste());
        const QVector<TxSociete> societes = TxUtilisateurs::SocieteActive();
        // Without a company there is nothing to open: the successful authentication is journaled,
        // the session and its context are undone, and the user is told who can fill in the record.
        if (societes.isEmpty()) {
            TxUtilisateurs::JournaliserConnexion(u.Id, true, QStringLiteral("Connexion sans dossier ouvert"));
            Session().Fermer();
            PoserContexteSession(0, QString());
            AfficherBanniere(Traduire("Les renseignements généraux de la société ne sont pas encore saisis. Demandez à un administrateur de les remplir."),
                             true);
            return false;
        }
        // A reference into the local vector societes, which lives to the end of the try block and
        // so covers the last use, in the folder marker.
        const TxSociete& societe = societes.first();
        Session().DefinirSociete(societe);
        TxDevises::ChargerMonnaie(societe.Devise);
        TxUtilisateurs::JournaliserConnexion(u.Id, true, QStringLiteral("Ouverture de ") + societe.Code);
        if (u.EstAdmin) {
            try {
                // Tells an administrator of passwords unlocked since the last connection. The
                // hourglass is removed before the modal message, and a failed read only omits the
                // warning.
                const QStringList deblocages = TxUtilisateurs::DeblocagesRecents(u.DerniereConnexion);
                if (!deblocages.isEmpty()) {
                    while (QApplication::overrideCursor())
                        QApplication::restoreOverrideCursor();
                    Informer(TxPhrase::DuProgramme(Traduire("Depuis votre dernière connexion, un mot de passe administrateur a été redonné par un code de déblocage du support :")
                             + QStringLiteral("\n\n") + deblocages.join(u'\n') + QStringLiteral("\n\n")
                             + Traduire("Si ce n'est ni vous ni une personne de votre société, changez ce mot de passe et prévenez le support.")));
                }
            } catch (const std::exception&) {
            }
            if (!TxConnexion::EstArchiveOuverte())
                RattraperComptes();
        }
        // Written once the session is complete, so that a refused sign-in changes neither the
        // remembered identifier nor the last dossier.
        EcrireDernierUtilisateur(chkSouvenir->Coche(), IdentifiantSaisi());
        if (!FDossierOuvert.isEmpty())
            TxConnexion::MemoriserDossier(FDossierOuvert);
        for (const TxDossier& d : FDossiers) {
            if (!Pareil(d.Chemin, FDossierOuvert) || d.Repertoire.isEmpty())
                continue;
            QString nom, base;
            // Refreshes the name in the folder's marker with the company's current one, unless
            // NomMarqueurGarde says to keep it. The base just read is written back unchanged, and
            // when the marker cannot be read nothing is written.
            if (TxConnexion::LireMarqueur(d.Repertoire, nom, base))
                TxConnexion::EcrireMarqueur(d.Repertoire,
                                            TxConnexion::NomMarqueurGarde(d.Repertoire) ? nom : societe.RaisonSociale, base,
                                            TxExemple::EstExemple() ? 1 : 0);
            break;
        }
        return true;
    } catch (const std::exception& e) {
        Session().Fermer();
        try {
            PoserContexteSession(0, QString());
        } catch (const std::exception&) {
        }
        QString objet;
        // The upgrade is offered when the failure is recognised as an outdated dossier, the user
        // is an administrator and the scripts are present. If it is done, another turn is asked
        // for; if it returns a reason, that reason is shown; with neither, the original exception
        // goes to the banner below.
        if (TxConnexion::EstDossierEnRetard(e, objet) && u.EstAdmin && TxMiseANiveau::ScriptsPresents()) {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            QString erreur;
            if (ProposerMiseANiveau(true, objet, erreur)) {
                recommencer = true;
                return false;
            }
            if (!erreur.isEmpty()) {
                AfficherBanniere(erreur, true);
                return false;
            }
        }
        AfficherBanniere(TexteException(e), true);
        return false;
    }
}

// Validates one field after another and stops at the first refusal, which gets the message and the
// focus. The identifier and the name are tested after Rogner, while the password is measured and
// compared exactly as typed.
bool TfrmLogin::CreerAdministrateur()
{
    for (TZov_Champ* c : {edtIdentifiant, edtNom, edtMotDePasse, edtConfirmation})
        c->Accepter();
    const auto refuser = [](TZov_Champ* c, const QString& m) {
        c->Refuser(m);
        c->Focaliser();
        return false;
    };
    if (Rogner(edtIdentifiant->Texte()).isEmpty())
        return refuser(edtIdentifiant, Traduire("Obligatoire"));
    if (Rogner(edtNom->Texte()).isEmpty())
        return refuser(edtNom, Traduire("Obligatoire"));
    if (edtMotDePasse->Texte().size() < TxUtilisateurs::LongueurMinAdmin)
        return refuser(edtMotDePasse, Format(Traduire("%d caractères minimum"), {TxUtilisateurs::LongueurMinAdmin}));
    if (edtConfirmation->Texte() != edtMotDePasse->Texte())
        return refuser(edtConfirmation, Traduire("Les deux saisies ne correspondent pas"));
    try {
        const int32_t id = TxUtilisateurs::Creer(edtIdentifiant->Texte(), edtNom->Texte(), QString(), edtMotDePasse->Texte(), true, false);
        // An id of 0 or less becomes an exception so that it takes the same path as a failed call:
        // a banner, with the form left in creation mode.
        if (id <= 0)
            throw EZov(Traduire("La création du compte a échoué."));
    } catch (const std::exception& e) {
        QString m = TxConnexion::TraduireErreur(e);
        AfficherBanniere(m.isEmpty() ? TexteException(e) : m, true);
        return false;
    }
    // Only the confirmation is emptied. The identifier still in its field lets RemplirIdentifiants
    // select the new account, and the password left in place lets Connecter sign it in straight
    // away.
    edtConfirmation->SetTexte(QString());
    FMode = TxModeLogin::mlConnexion;
    RemplirIdentifiants();
    MajTextes();
    return Connecter();
}

// ----- Window ------------------------------------------------------------------

void TfrmLogin::keyPressEvent(QKeyEvent* e)
{
    // Escape closes one thing at a time: an unrolled account list, else an unrolled dossier list,
    // else the window if no popup is open. The key is taken in each case and kept from QDialog,
    // which would reject the dialog on its own.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        if (lstIdentifiant->EstDeroule())
            lstIdentifiant->Enrouler();
        else if (lstDossier->EstDeroule())
            lstDossier->Enrouler();
        else if (!TxPopup::UneOuverte())
            btnQuitterClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Disposer();
    if (QScreen* ecran = screen())
        ZoneSauvee() = ecran->availableGeometry();
    Focaliser();
}

void TfrmLogin::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Disposer();
}

// The brand panel takes 400 scaled units but at most half the window: in a window 700 wide at
// scale 1 it gets 350, and the form the other 350.
void TfrmLogin::AjusterPanneaux()
{
    const int ppp = PixelsParPouce(this);
    pnlMarque->setFixedWidth(std::min(Echelle(400, ppp), width() / 2));
    pnlMarque->setGeometry(0, 0, pnlMarque->width(), height());
    pnlFormulaire->setGeometry(pnlMarque->width(), 0, width() - pnlMarque->width(), height());
}

// Finds a switch written after - or /, repeated or not, whatever its case: --game and /GAME both
// match Game. The whole word must match, so -GamePlay does not count as Game, and a bare Game is
// ignored. The search starts at 1 because index 0 is the program itself.
bool CommutateurJeu(const QStringList& arguments, const QString& mot)
{
    for (int i = 1; i < arguments.size(); ++i) {
        QString a = arguments[i];
        if (!a.startsWith(u'-') && !a.startsWith(u'/'))
            continue;
        while (a.startsWith(u'-') || a.startsWith(u'/'))
            a.remove(0, 1);
        if (a.compare(mot, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TfrmLogin::LancerJeu(const QStringList& arguments)
{
    if (!FJeu)
        return;
    const bool jouer = CommutateurJeu(arguments, QStringLiteral("GamePlay"));
    FJeu->SetJouable(jouer);
    // GamePlay starts the game as well as making it playable, while Game alone starts it without
    // play. With neither switch the promotional slides run.
    if (jouer || CommutateurJeu(arguments, QStringLiteral("Game"))) {
        FJeu->Lancer();
        return;
    }
    // Still pictures spare a remote desktop the drawing of every step.
    ImagesFixes() = CommutateurJeu(arguments, QStringLiteral("Images")) || TxSession::EstSessionDistante();
    FJeu->Lancer(ClasseJeu<TxJeuPromo>(), QStringLiteral("PROMO"));
}

void TfrmLogin::PlacerJeu()
{
    if (!FJeu || !pnlMarque)
        return;
    const int ppp = PixelsParPouce(this);
    const auto s = [ppp](int n) { return Echelle(n, ppp); };
    // With a panel of 400 by 640 at scale 1 the game gets 328 by 362, from y = 124 to 485; the
    // arguments then start at 485 + 1 + 14 = 500, spaced by 30. The minimums of 120 and 160 keep
    // the size positive in a panel that is still very small.
    const int w = std::max(pnlMarque->width() - s(72), s(120));
    const int h = std::max(pnlMarque->height() - s(124) - s(104) - s(50), s(160));
    FJeu->setGeometry(s(36), s(124), w, h);
    pnlMarque->SetDebutArguments(FJeu->geometry().bottom() + 1 + s(14));
    pnlMarque->SetEspacementArguments(s(30));
}

// Places the form from top to bottom: y is the next free line, and optional rows move it only when
// they are not hidden, so they leave no gap. It must run after a change of text or visibility, as
// MajTextes and AfficherBanniere do. At the end y is the height the content needs, and the window
// is fitted to it.
void TfrmLogin::Disposer()
{
    // Leaves a half-built form alone: the dossier list is the last of these three the constructor
    // makes, and the code below uses them without further tests.
    if (!lblBanniere || !lstIdentifiant || !lstDossier)
        return;
    // The panels at the window's size first: a window not shown yet has had
    // no resize event, and a sentence measured in a narrow panel would make
    // it as tall as the screen.
    AjusterPanneaux();
    PlacerJeu();
    const int ppp = PixelsParPouce(this);
    const auto s = [ppp](int n) { return Echelle(n, ppp); };
    const int hc = TZov_ChampBase::HauteurStandard(ppp);
    const int hb = s(Mesures().HauteurBouton);
    const int largeur = pnlFormulaire->width();
    const int m = s(48);
    const int w = std::max(largeur - 2 * m, s(120));
    btnFermer->setGeometry(largeur - s(44), s(12), s(34), s(30));
    int y = s(62);
    lblTitre->setGeometry(m, y, w, s(34));
    y += s(40);
    lblSousTitre->setGeometry(m, y, w, s(20));
    lblSousTitre->AjusterHauteur();
    y += lblSousTitre->height() + s(16);
    if (!lstDossier->isHidden()) {
        lstDossier->setGeometry(m, y, w, hc);
        const bool boutons = btnNouveauDossier && FAvecRacine;
        y += hc + (boutons ? s(2) : s(4));
        if (boutons) {
            // Aligned on the right edge: at scale 1 with m = 48 and w = 504 the three buttons span
            // 452 to 552, 346 to 446 and 186 to 340, which leaves gaps of 6.
            btnSupprimerDossier->setGeometry(m + w - s(100), y, s(100), s(26));
            btnNouveauDossier->setGeometry(m + w - s(206), y, s(100), s(26));
            btnExempleDossier->setGeometry(m + w - s(366), y, s(154), s(26));
            y += s(34);
        }
    }
    const bool creation = !edtConfirmation->isHidden();
    if (creation) {
        // Two columns with a gutter of 16: w = 504 gives two fields of 244, the right one starting
        // at 48 + 504 - 244 = 308.
        const int h = (w - s(16)) / 2;
        edtIdentifiant->setGeometry(m, y, h, hc);
        edtNom->setGeometry(m + w - h, y, h, hc);
        y += hc + s(4);
        // The weak password's label, the longest the field says as it is
        // typed, keeps the second line it may need from the start.
        const QFontMetrics aide(PolicePour(Polices().Nom, Polices().TaillePetite, false, ppp));
        const bool deuxLignes = aide.horizontalAdvance(LibelleForceMotDePasse(QStringLiteral("a"))) > h - s(2);
        edtMotDePasse->setGeometry(m, y, h, hc + (deuxLignes ? s(18) : 0));
        edtConfirmation->setGeometry(m + w - h, y, h, hc);
        // Adds only the extra height of a two-line label, 18 scaled or nothing. The ordinary field
        // height is added after the branch, for both modes.
        y += edtMotDePasse->height() - hc;
    } else {
        edtIdentifiant->setGeometry(m, y, w, hc);
        lstIdentifiant->setGeometry(m, y, w, hc);
        y += hc + s(4);
        edtMotDePasse->setGeometry(m, y, w, hc);
    }
    y += hc + s(4);
    chkVoirMdp->setGeometry(m, y, w, s(22));
    y += s(26);
    if (!chkSouvenir->isHidden()) {
        // The link is sized to its text first and the checkbox gets the rest: with w = 504 and a
        // link 130 wide at scale 1, that is 504 - 130 - 12 = 362, and never less than 60.
        lnkOubli->AjusterLargeur();
        const int lw = lnkOubli->width();
        lnkOubli->setGeometry(m + w - lw, y + s(4), lw, s(20));
        chkSouvenir->setGeometry(m, y + s(2), std::max(s(60), w - lw - s(12)), s(22));
        y += s(30);
    }
    y += s(6);
    lblBanniere->setGeometry(m, y, w, s(18));
    // An empty banner moves the next row down by 4 scaled units only, although the label keeps a
    // height of 18; with text it takes its measured height plus 10.
    if (!lblBanniere->Texte().isEmpty()) {
        lblBanniere->AjusterHauteur();
        y += lblBanniere->height() + s(10);
    } else {
        y += s(4);
    }
    // The remedy right under the sentence that names it.
    if (btnRestaurer && !btnRestaurer->isHidden()) {
        btnRestaurer->setGeometry(m, y, std::min(w, s(240)), hb);
        y += hb + s(12);
    }
    btnValider->setGeometry(m, y, w, hb + s(4));
    y += hb + s(4) + s(10);
    btnQuitter->setGeometry(m + w - s(110), y, s(110), hb);
    y += hb + s(24);
    // Only a window fits its height to its content (not when hosted).
    if (FEnAjustement || FHauteurMini < 1 || !isWindow())
        return;
    const QRect zone = screen() ? screen()->availableGeometry() : QRect();
    // The form panel spans the whole height: its content alone sets it,
    // whatever size the panel still has before its first layout.
    int voulue = std::max(FHauteurMini, y);
    // The frame's share is taken off the available height. For this frameless window, content
    // needing 1100 on a work area of 1040 gives 1040.
    if (zone.isValid())
        voulue = std::min(voulue, zone.height() - (frameGeometry().height() - height()));
    if (voulue != height()) {
        // resize can bring resizeEvent, and so this method, back in; the flag makes that inner
        // call stop before it fits the height again.
        FEnAjustement = true;
        resize(width(), voulue);
        AjusterPanneaux();
        PlacerJeu();
        // Centres vertically and leaves x alone: a window 700 high in an area starting at 0 and
        // 1040 high moves to y = 170. The max keeps the top edge inside the area if the window is
        // taller than it.
        if (isVisible() && zone.isValid())
            move(x(), zone.top() + std::max(0, (zone.height() - frameGeometry().height()) / 2));
        FEnAjustement = false;
    }
}

} // namespace zov
