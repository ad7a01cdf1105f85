/*
 * Collects passwords, an account name, a minimum length and an unlock code in modal windows, and
 * hands them to TxUtilisateurs, which checks and stores them. DialogueMotDePasse is the common
 * core: it builds the fields, repeats until its own checks pass, then calls the function its
 * caller supplied and turns the returned text and two flags into success, another try or a closed
 * window. Four password choices and the last stage of the administrator's unlocking run through it
 * with different texts, lengths and work. The unlocking is a sequence: a request is obtained and
 * shown, the code is checked, then the same code is presented again with the new password.
 */
#include "ui/shell/MotsDePasse.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Session.h"
#include "core/Types.h"
#include "core/Versions.h"
#include "platform/rtl/Signaux.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace zov {

namespace {

// The hourglass while the data layer works.
class TxSablier {
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one pop. The destructor
    // gives it on a normal exit and on an exception alike; a copied object would pop twice, hence
    // the deleted copies below.
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
    TxSablier(const TxSablier&) = delete;
    TxSablier& operator=(const TxSablier&) = delete;
};

// y is given in 96-dpi units and scaled here with the margins. The field is created as a child of
// parent, so callers keep a plain pointer that is valid as long as the window.
TZov_Champ* ChampMotDePasse(QWidget* parent, const QString& titre, int y)
{
    auto* c = new TZov_Champ(parent);
    const int ppp = PixelsParPouce(parent);
    c->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(420, ppp), TZov_ChampBase::HauteurStandard(ppp));
    c->SetTitre(titre);
    c->SetMotDePasse(true);
    c->SetLongueurMax(128);
    return c;
}

// Refuses the field with the message and gives it the focus.
void Refuser(TZov_Champ* champ, const QString& message)
{
    champ->Refuser(message);
    champ->Focaliser();
}

// Asked afresh for the check of the code and again for the final unlocking, so a replacement
// function has to give keys that accept the same code both times.
QVector<TxClePublique> Cles() { return SurClesDeblocage ? SurClesDeblocage() : ClesDeblocage(); }

void Effacer(QString& s)
{
    s.fill(u'\0');
    s.clear();
}

} // namespace

// Returns true once travail has returned an empty text, false on cancel or on an error that closes
// the window. An empty libelleCase leaves the checkbox out and travail then gets option false; an
// empty interdit forbids nothing; without avecActuel travail gets an empty current password.
// travail can run several times, once for each input that passes the checks.
bool DialogueMotDePasse(const QString& titre, const QString& explication, bool avecActuel, const QString& libelleCase,
                        bool cocheCase, const QString& interdit, int longueurMin, const TxTravailMotDePasse& travail)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 460, 400));
    const int ppp = PixelsParPouce(f.get());
    TZov_Etiquette* expl = AjouterEtiquette(f.get(), explication, 20, 16, 420, TxRoleTexte::rtCorps);
    // Positions are kept in 96-dpi units, so the label's measured height is converted back. At 144
    // dpi a label 60 pixels high counts 40, and y starts at 68: its top margin of 16, the 40, and
    // a gap of 12. With a current password the three fields then stand at 68, 144 and 220.
    int y = MulDiv(expl->height(), 96, ppp) + 28;
    TZov_Champ* actuel = nullptr;
    if (avecActuel) {
        actuel = ChampMotDePasse(f.get(), Traduire("Mot de passe actuel"), y);
        actuel->setObjectName(QStringLiteral("actuel"));
        y += 76;
    }
    TZov_Champ* nouveau = ChampMotDePasse(f.get(), Traduire("Nouveau mot de passe"), y);
    nouveau->setObjectName(QStringLiteral("nouveau"));
    const QString messageLongueur = Format(Traduire("%d caractères au moins"), {longueurMin});
    nouveau->SetMessage(messageLongueur);
    y += 76;
    TZov_Champ* confirmation = ChampMotDePasse(f.get(), Traduire("Confirmation du nouveau mot de passe"), y);
    confirmation->setObjectName(QStringLiteral("confirmation"));
    y += 76;
    auto* voir = new TZov_Case(f.get());
    voir->SetLibelle(Traduire("Afficher les mots de passe"));
    voir->setGeometry(Echelle(20, ppp), Echelle(y - 4, ppp), Echelle(420, ppp), Echelle(24, ppp));
    // The pointers are captured by value because the handler runs after this statement's scope has
    // moved on. actuel is null when the current password is not asked, hence the test in the loop.
    voir->OnChange = [=](QObject*) {
        for (TZov_Champ* c : {actuel, nouveau, confirmation})
            if (c)
                c->SetMotDePasse(!voir->Coche());
    };
    y += 30;
    TZov_Case* option = nullptr;
    if (!libelleCase.isEmpty()) {
        option = new TZov_Case(f.get());
        option->setObjectName(QStringLiteral("option"));
        option->SetLibelle(libelleCase);
        option->SetCoche(cocheCase);
        option->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(420, ppp), Echelle(24, ppp));
        y += 34;
    }
    // From the first keystroke the strength label takes the place of the minimum length shown
    // under the field, which is why a refusal for length has to put that message back.
    nouveau->OnChange = [nouveau](QObject*) { nouveau->SetMessage(LibelleForceMotDePasse(nouveau->Texte())); };
    y += 6;
    AjouterBouton(f.get(), Traduire("Annuler"), 210, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 330, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->setFixedHeight(Echelle(y + Mesures().HauteurBouton + 16, ppp));
    f->SetTag(mrOk);
    (actuel ? actuel : nouveau)->Focaliser();
    for (;;) {
        // The same window is shown again after a refusal, so the fields keep what was typed except
        // where the code below empties them.
        if (MontrerModal(f.get()) != mrOk)
            return false;
        QString a = actuel ? actuel->Texte() : QString();
        QString n = nouveau->Texte();
        if (actuel && a.isEmpty()) {
            Refuser(actuel, Traduire("Obligatoire"));
            continue;
        }
        // The minimum itself is accepted: with longueurMin 8, eight characters go on and seven are
        // refused.
        if (n.size() < longueurMin) {
            Refuser(nouveau, messageLongueur);
            continue;
        }
        // The confirmation alone is emptied, so it has to be typed again in full while the new
        // password stays in its field.
        if (confirmation->Texte() != n) {
            confirmation->SetTexte(QString());
            Refuser(confirmation, Traduire("Les deux saisies ne correspondent pas"));
            continue;
        }
        // Two ways of knowing the old password: the one just typed in the first field, or
        // interdit, given by callers that already hold it and do not ask for it.
        if ((actuel && n == a) || (!interdit.isEmpty() && n == interdit)) {
            Refuser(nouveau, Traduire("Il doit différer du mot de passe actuel"));
            continue;
        }
        // Declared inside the loop so that the flags and the error of one attempt cannot influence
        // the next.
        bool erreurActuel = false, fermer = false;
        QString erreur;
        std::optional<EZovDroitRefuse> refus; // shown once the window is closed
        {
            // The block ends before any message is shown, so the hourglass is gone when the user
            // has to read and click.
            TxSablier sablier;
            try {
                erreur = travail(a, n, option && option->Coche(), erreurActuel, fermer);
            } catch (const EZovDroitRefuse& e) {
                // The exception is copied because the handler's object is gone by the time the
                // window has been closed and the box is shown. A refused right closes the dialog,
                // since typing another password would not change it; the other exceptions below
                // leave it open for a new try.
                refus = e;
                erreur = TexteException(e);
                erreurActuel = false;
                fermer = true;
            } catch (const std::exception& e) {
                erreur = TexteException(e);
                erreurActuel = false;
                fermer = false;
            }
        }
        // Both strings are emptied whatever the outcome of the work; nothing after this point may
        // read them.
        Effacer(a);
        Effacer(n);
        if (erreur.isEmpty())
            return true;
        // Tested before erreurActuel, because the last failed attempt on the current password sets
        // both flags and must close the window. The window is destroyed first, so the message does
        // not appear on top of it.
        if (fermer) {
            f.reset();
            if (refus)
                MontrerException(*refus, {}, EchecDe(Traduire("Le changement"), TxObjet::Le(Traduire("mot de passe"))));
            else
                Alerter(TxPhrase::DuProgramme(erreur));
            return false;
        }
        // An error about the current password empties that field and lands there; other errors are
        // shown under the new password, which keeps its text.
        if (erreurActuel && actuel) {
            actuel->SetTexte(QString());
            Refuser(actuel, erreur);
        } else {
            Refuser(nouveau, erreur);
        }
    }
}

bool xChangerMonMotDePasse()
{
    if (!Session().EstOuverte())
        return false;
    const QString alerte = Format(Traduire("%d essais manqués depuis votre connexion : reconnectez-vous pour changer votre mot de passe."),
                                  {TxUtilisateurs::EssaisMotDePasseActuel});
    // With no attempt left the window is not opened at all, since a current password typed in it
    // could no longer serve.
    if (TxUtilisateurs::EssaisRestants() == 0) {
        Alerter(TxPhrase::DuProgramme(alerte));
        return false;
    }
    const TxUtilisateur u = Session().Utilisateur();
    const bool fait = DialogueMotDePasse(
        Traduire("Modifier mon mot de passe"),
        Format(Traduire("Compte %s. Votre mot de passe actuel d'abord, puis le nouveau, deux fois. Il servira dès la prochaine connexion, dans ce dossier seulement."),
               {u.Code}),
        true, QString(), false, QString(), TxUtilisateurs::LongueurMinMdp(u.EstAdmin),
        [id = u.Id](const QString& actuel, const QString& nouveau, bool, bool& erreurActuel, bool& fermer) -> QString {
            // The remaining attempts are read after the check, so the figure already reflects this
            // failure. With one left the message says so and the dialog stays open; with none left
            // fermer ends it and the password is unchanged.
            if (TxUtilisateurs::VerifierMotDePasseActuel(actuel)) {
                TxUtilisateurs::ChangerMotDePasse(id, nouveau);
                return {};
            }
            erreurActuel = true;
            const int n = TxUtilisateurs::EssaisRestants();
            if (n > 0)
                return Format(TraduirePluriel(QStringLiteral("Ce n'est pas le mot de passe actuel - encore %d essai"),
                                              QStringLiteral("Ce n'est pas le mot de passe actuel - encore %d essais"), n),
                              {n});
            fermer = true;
            return Format(Traduire("%d essais manqués : la boîte se referme, et rien n'a changé. Pour changer votre mot de passe, reconnectez-vous."),
                          {TxUtilisateurs::EssaisMotDePasseActuel});
        });
    if (fait)
        Informer(TraduirePhrase("Votre mot de passe est changé."));
    return fait;
}

// actuel is the password the user holds now: it is passed as interdit, not asked again, so
// choosing the same one is refused. The minimum length is looked up from the account's id.
bool xImposerNouveauMotDePasse(int32_t id, const QString& nom, const QString& actuel)
{
    return DialogueMotDePasse(
        Traduire("Choisissez votre mot de passe"),
        Format(Traduire("Bonjour %s. Le mot de passe de ce compte a été donné par un administrateur : choisissez le vôtre pour entrer. Lui ne le connaîtra pas."),
               {nom}),
        false, QString(), false, actuel, TxUtilisateurs::LongueurMinMdpCompte(id),
        [id](const QString&, const QString& nouveau, bool, bool&, bool&) -> QString {
            TxUtilisateurs::ChangerMotDePasse(id, nouveau);
            return {};
        });
}

// Differs from the forced choice above by its length rule: the account is an administrator's, so
// the administrator minimum is used directly.
bool xChoisirPremierMotDePasse(int32_t id, const QString& actuel)
{
    return DialogueMotDePasse(
        Traduire("Choisissez votre mot de passe"),
        Traduire("Bienvenue dans ce nouveau dossier : vous en êtes le premier administrateur. Choisissez le mot de passe de ce "
                 "compte pour entrer, et gardez-le : il ouvre l'administration du dossier."),
        false, QString(), false, actuel, TxUtilisateurs::LongueurMinAdmin,
        [id](const QString&, const QString& nouveau, bool, bool&, bool&) -> QString {
            TxUtilisateurs::ChangerMotDePasse(id, nouveau);
            return {};
        });
}

// nom goes in as the initial text and comes back trimmed. Cancelling leaves it untouched;
// confirming a field of blanks sets it to empty and returns false, so callers must go by the
// result.
bool xDemanderNomCompte(QString& nom)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Votre nom"), 460, 200));
    const int ppp = PixelsParPouce(f.get());
    TZov_Etiquette* expl = AjouterEtiquette(
        f.get(), Traduire("Ce compte n'a pas encore de nom. Indiquez le vôtre : il signera le journal et les documents."), 20,
        16, 420, TxRoleTexte::rtCorps);
    int y = MulDiv(expl->height(), 96, ppp) + 24;
    auto* champ = new TZov_Champ(f.get());
    champ->setObjectName(QStringLiteral("nom"));
    champ->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(420, ppp), TZov_ChampBase::HauteurStandard(ppp));
    champ->SetTitre(Traduire("Prénom et nom"));
    champ->SetLongueurMax(60);
    champ->SetTexte(nom);
    y += MulDiv(TZov_ChampBase::HauteurStandard(ppp), 96, ppp) + 16;
    AjouterBouton(f.get(), Traduire("Annuler"), 210, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 330, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->setFixedHeight(Echelle(y + Mesures().HauteurBouton + 16, ppp));
    f->SetTag(mrOk);
    champ->Focaliser();
    if (MontrerModal(f.get()) != mrOk)
        return false;
    nom = Rogner(champ->Texte());
    return !nom.isEmpty();
}

// The checkbox is offered ticked, and its state goes to ReinitialiserMotDePasse with the new
// password. No interdit is given, as the old password is not known here.
bool xReinitialiserMotDePasse(const TxFicheUtilisateur& fiche)
{
    const bool fait = DialogueMotDePasse(
        Format(Traduire("Mot de passe de %s"), {fiche.Code}),
        Format(Traduire("Le nouveau mot de passe de %s. Donnez-le lui de vive voix, jamais par écrit. S'il était verrouillé, le compte se rouvre."),
               {fiche.Nom}),
        false, Traduire("Il devra le changer à sa prochaine connexion"), true, QString(),
        TxUtilisateurs::LongueurMinMdp(fiche.EstAdmin),
        [id = fiche.Id](const QString&, const QString& nouveau, bool option, bool&, bool&) -> QString {
            TxUtilisateurs::ReinitialiserMotDePasse(id, nouveau, option);
            return {};
        });
    if (fait)
        Informer(Format(Traduire("Le mot de passe de %s est réinitialisé."), {fiche.Nom}));
    return fait;
}

// liste is set to a child of the returned window: it must be read before that window is destroyed.
TxFenetreDialogue* DialogueRegleMdp(TZov_ListeDeroulante*& liste)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Règle des mots de passe"), 480, 300));
    const int ppp = PixelsParPouce(f.get());
    TZov_Etiquette* l = AjouterEtiquette(
        f.get(),
        Format(Traduire("Le mot de passe d'un utilisateur de ce dossier doit avoir au moins ce nombre de caractères. Un administrateur garde %d caractères au moins, quel que soit ce réglage. Les mots de passe déjà donnés ne changent pas."),
               {TxUtilisateurs::LongueurMinAdmin}),
        20, 16, 440, TxRoleTexte::rtCorps);
    int y = MulDiv(l->height(), 96, ppp) + 28;
    liste = new TZov_ListeDeroulante(f.get());
    liste->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(440, ppp), TZov_ChampBase::HauteurStandard(ppp));
    liste->SetTitre(Traduire("Longueur minimale du mot de passe des utilisateurs"));
    liste->SetAvecVide(false);
    liste->SetAvecCode(false);
    // The code of each choice is the number itself as text, \"4\" to \"10\", which xReglerRegleMdp
    // converts back with toInt.
    for (int n = 4; n <= 10; ++n)
        liste->Ajouter(QString::number(n), Format(Traduire("%d caractères"), {n}));
    liste->SetValeur(QString::number(TxUtilisateurs::LongueurMinMdp(false)));
    liste->SetMessage(Traduire("Un code court arrête un collègue devant l'écran, pas celui qui aurait copié la base"));
    y += 86;
    AjouterBouton(f.get(), Traduire("Annuler"), 230, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 350, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->setFixedHeight(Echelle(y + Mesures().HauteurBouton + 16, ppp));
    liste->Focaliser();
    return f.release();
}

bool xReglerRegleMdp()
{
    const int actuelle = TxUtilisateurs::LongueurMinMdp(false);
    TZov_ListeDeroulante* liste = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(DialogueRegleMdp(liste));
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // Read before the reset below, which destroys the list together with its window.
    const int choisie = liste->Valeur().toInt();
    f.reset();
    // toInt gives 0 when no value is selected, so this case counts as no change, like choosing the
    // length already in force.
    if (choisie == actuelle || choisie == 0)
        return false;
    try {
        TxUtilisateurs::ReglerLongueurMinMdp(choisie);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le réglage"), TxObjet::La(Traduire("longueur des mots de passe"))));
        return false;
    }
    Informer(Format(Traduire("Dans ce dossier, le mot de passe d'un utilisateur a désormais %d caractères au moins ; celui d'un administrateur, toujours %d."),
                    {choisie, TxUtilisateurs::LongueurMinAdmin}));
    return true;
}

QString CourrielSupport()
{
    return Rogner(TxConnexion::LireReglage(QStringLiteral("APropos"), QStringLiteral("Support"), QStringLiteral("support@zovlogiciels.fr")));
}

QString LienCourrielDeblocage(const QString& texte)
{
    // Encoding keeps the text from breaking the link: a blank becomes %20, a line end %0A, and an
    // & becomes %26 instead of starting another parameter.
    const auto encoder = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QStringLiteral("mailto:") + CourrielSupport() + QStringLiteral("?subject=")
        + encoder(Traduire("Zov Rorade - mot de passe administrateur perdu")) + QStringLiteral("&body=") + encoder(texte);
}

QString TexteDemandeSupport(const TxDemandeDeblocage& demande)
{
    TxTexteDemande t;
    t.Logiciel = QStringLiteral("Zov Rorade ") + QString::fromLatin1(VersionProgramme);
    t.Code = demande.Code;
    // The name is added in brackets when there is one; a name made of blanks counts as none,
    // leaving the account code alone.
    t.Compte = Rogner(demande.Nom).isEmpty() ? demande.Compte : demande.Compte + QStringLiteral(" (") + demande.Nom + u')';
    t.Dossier = demande.Dossier;
    t.Langue = TxLangue::CodeLangue();
    t.Poste = Session().Poste();
    t.Quand = DateHeure::Maintenant();
    return TexteDemande(t);
}

// code is set to the input field, a child of the returned window, so it lives no longer than that
// window. The two sending buttons act without closing it; the buttons with a modal result end it.
TxFenetreDialogue* DialogueDeblocage(const TxDemandeDeblocage& demande, TZov_Memo*& code)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Mot de passe administrateur perdu"), 600, 560));
    const int ppp = PixelsParPouce(f.get());
    const QString support = CourrielSupport();
    const QString explication =
        Format(Traduire("Le mot de passe du compte %s est perdu : le support peut le débloquer. Vos données ne sont pas touchées."),
               {demande.Compte})
        + QStringLiteral("\n\n") + Format(Traduire("1. Envoyez la demande ci-dessous à %s."), {support}) + u'\n'
        + Traduire("2. Le support vous répond par un code de déblocage, valable pour ce compte et cette demande.") + u'\n'
        + Traduire("3. Collez ce code plus bas : vous choisirez votre nouveau mot de passe.");
    TZov_Etiquette* l = AjouterEtiquette(f.get(), explication, 20, 16, 560, TxRoleTexte::rtCorps);
    int y = MulDiv(l->height(), 96, ppp) + 30;
    // The request carries the current time, so it is composed once: the text shown, the copy and
    // the mail are then identical.
    const QString texte = TexteDemandeSupport(demande);
    auto* memo = new TZov_Memo(f.get());
    memo->setObjectName(QStringLiteral("demande"));
    const int h10 = MulDiv(TZov_Memo::HauteurPour(10, ppp), 96, ppp);
    memo->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(560, ppp), TZov_Memo::HauteurPour(10, ppp));
    memo->SetTitre(Traduire("La demande à envoyer au support"));
    memo->SetTexte(texte);
    memo->SetLectureSeule(true);
    y += h10 - 12;
    TZov_Bouton* copier = AjouterBouton(f.get(), Traduire("Copier la demande"), 20, y, 180, TxGenreBouton::gbSecondaire);
    TZov_Bouton* courriel = AjouterBouton(f.get(), Traduire("Envoyer par courriel"), 210, y, 190, TxGenreBouton::gbSecondaire);
    y += Mesures().HauteurBouton + 6;
    TZov_Etiquette* etat = AjouterEtiquette(f.get(), QStringLiteral(" "), 20, y, 560, TxRoleTexte::rtFaible);
    etat->setObjectName(QStringLiteral("etat"));
    etat->setFixedHeight(Echelle(34, ppp));
    y += 36;
    // Text and address are captured by value because the click comes after this function has
    // returned; etat is a child of the window and lives as long as the button.
    copier->OnClick = [etat, texte, support](QObject*) {
        QGuiApplication::clipboard()->setText(texte);
        etat->SetTexte(Format(Traduire("Demande copiée : collez-la dans un courriel à %s."), {support}));
    };
    courriel->OnClick = [etat, texte, support](QObject*) {
        // Copied before the mail program is called, so the request can still be pasted if no
        // message opens.
        QGuiApplication::clipboard()->setText(texte);
        const TxSignauxDeFinDebloques pourLaMessagerie; // the mail program ends with the session
        QDesktopServices::openUrl(QUrl(LienCourrielDeblocage(texte)));
        etat->SetTexte(Format(Traduire("Si aucun courriel ne s'ouvre : la demande est copiée, collez-la dans un courriel à %s."), {support}));
    };
    code = new TZov_Memo(f.get());
    code->setObjectName(QStringLiteral("code"));
    code->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(560, ppp), TZov_Memo::HauteurPour(4, ppp));
    code->SetTitre(Traduire("Le code de déblocage reçu du support"));
    code->SetIndication(Traduire("Collez ici le code, tel que le support l'a envoyé"));
    y += MulDiv(TZov_Memo::HauteurPour(4, ppp), 96, ppp) + 8;
    AjouterBouton(f.get(), Traduire("Fermer"), 330, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Débloquer"), 450, y, 130, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    f->setFixedHeight(Echelle(y + Mesures().HauteurBouton + 16, ppp));
    code->Focaliser();
    return f.release();
}

bool xDebloquerAdministrateur(const QString& compte)
{
    TxDemandeDeblocage demande;
    try {
        // If no request can be made for the account, the error is shown and no window opens.
        demande = TxUtilisateurs::DemandeDeblocage(compte);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le déblocage"), TxObjet::Le(Format(Traduire("compte %s"), {compte}))));
        return false;
    }
    TZov_Memo* champCode = nullptr;
    std::unique_ptr<TxFenetreDialogue> f(DialogueDeblocage(demande, champCode));
    // The window and its request are kept for all the tries, so a refused code can be corrected in
    // place.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        const QString code = Rogner(champCode->Texte());
        if (code.isEmpty()) {
            champCode->Refuser(Traduire("Collez d'abord le code reçu du support"));
            champCode->Focaliser();
            continue;
        }
        try {
            // Declared inside the try, so leaving it by an exception restores the pointer before
            // the handler shows its box.
            TxSablier sablier;
            TxUtilisateurs::VerifierDeblocage(compte, code, Cles());
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le déblocage"), TxObjet::Le(Format(Traduire("compte %s"), {compte}))));
            champCode->Refuser(Traduire("Code refusé"));
            champCode->Focaliser();
            continue;
        }
        champCode->Accepter();
        const bool change = DialogueMotDePasse(
            Format(Traduire("Nouveau mot de passe de %s"), {compte}),
            Format(Traduire("Code de déblocage accepté. Choisissez le nouveau mot de passe du compte %s : il servira dès maintenant, dans ce dossier seulement."),
                   {compte}),
            false, QString(), false, QString(), TxUtilisateurs::LongueurMinAdmin,
            [compte, code](const QString&, const QString& nouveau, bool, bool&, bool&) -> QString {
                // The code is presented again along with the new password: the check above changed
                // the display only, and this call is the one that stores the password. An
                // exception here is shown in the password dialog, which stays open or closes by
                // its own rules.
                TxUtilisateurs::Debloquer(compte, code, nouveau, Cles());
                return {};
            });
        // Giving up the choice of a password goes back to the unlock window, with the code still
        // in its field, rather than abandoning the procedure.
        if (!change)
            continue;
        // Destroys the window, and champCode with it, before the closing message; the lambda has
        // its own copy of the code.
        f.reset();
        Informer(Format(Traduire("Le mot de passe de %s est changé. Entrez maintenant avec lui."), {compte}));
        return true;
    }
}

} // namespace zov
