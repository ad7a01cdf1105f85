/*
 * Builds and drives the administrator's list of user accounts: the header notes and buttons, the
 * SQL behind the rows, the sort and colours, and the account actions. A toolbar button reaches its
 * work through the key it was added with, which ExecuterAction turns into a call, while the three
 * header buttons call their member function directly. The account actions that concern one row
 * start from LireChoisi, which reads the selected account by its key, then go through a right
 * check and a confirmation or dialog, and end with Rafraichir so that the list shows the new
 * state. The rights are looked up under the one key CleDroits gives.
 */
#include "ui/shell/Utilisateurs.h"
#include "core/Connexion.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Droits.h"
#include "ui/shell/Groupes.h"
#include "ui/shell/MotsDePasse.h"
#include "ui/lists/ReglesCouleur.h"

#include <QFontMetrics>

namespace zov {

namespace {

// Both the name the view is registered under and the fallback key for its rights, so the two
// cannot drift apart.
const QString CleEcran = QStringLiteral("ADMIN.UTILISATEURS");

// Gives a translated label already quoted as an SQL literal, for SqlListe. The colour rules in
// DispositionStandard compare against the same French texts passed through Traduire, so a label
// changed in one place must be changed in the other or its colour is lost.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

} // namespace

TxVueUtilisateurs::TxVueUtilisateurs(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire(QStringLiteral("Utilisateurs et droits")));
    FEtiDossier = new TZov_Etiquette(this);
    FEtiDossier->SetRole(TxRoleTexte::rtFaible);
    FEtiDossier->SetMultiligne(true);
    // An empty company code selects a sentence without a placeholder, so the note never shows a
    // gap where the code would stand.
    const QString societe = Session().Societe().Code;
    FEtiDossier->SetTexte(
        societe.isEmpty()
            ? Traduire(QStringLiteral("Ces comptes sont propres à ce dossier : un identifiant créé ici n'ouvre aucun autre dossier, chacun a les siens."))
            : Format(Traduire(QStringLiteral("Ces comptes sont propres au dossier %s : un identifiant créé ici n'ouvre aucun autre dossier, chacun a les siens.")),
                     {societe}));
    // Where these rights stop, said where they are given.
    FEtiDroits = new TZov_Etiquette(this);
    FEtiDroits->SetRole(TxRoleTexte::rtFaible);
    FEtiDroits->SetMultiligne(true);
    FEtiDroits->SetTexte(Traduire(QStringLiteral(
        "Ces droits valent dans le programme : un compte de ce poste qui peut ouvrir le fichier du dossier ou lire la "
        "configuration commune passe outre. Le groupe zovrivura du poste ne réunit donc que les personnes qui peuvent "
        "tout voir du dossier.")));
    // The member function pointer is captured by value because it is a parameter of this lambda,
    // gone by the time the button is clicked. The button is created with this view as parent, so
    // the captured view pointer is meant to last as long as the button.
    auto bouton = [this](const QString& libelle, const QString& bulle, void (TxVueUtilisateurs::*clic)()) {
        auto* b = new TZov_Bouton(this);
        b->SetLibelle(libelle);
        b->SetGenre(TxGenreBouton::gbSecondaire);
        b->setToolTip(bulle);
        b->OnClick = [this, clic](QObject*) { (this->*clic)(); };
        return b;
    };
    FBtGroupe = bouton(Traduire(QStringLiteral("Groupes…")),
                       Traduire(QStringLiteral("Les groupes d'utilisateurs et leurs droits ; un compte suit son groupe tant qu'il n'a pas ses propres droits.")),
                       &TxVueUtilisateurs::ClicGroupes);
    FBtRegleMdp = bouton(Traduire(QStringLiteral("Règle des mots de passe…")),
                         Traduire(QStringLiteral("La longueur minimale du mot de passe des utilisateurs de ce dossier ; un administrateur garde la sienne.")),
                         &TxVueUtilisateurs::ClicRegleMdp);
    FBtDroits = bouton(Traduire(QStringLiteral("Associer des droits…")),
                       Traduire(QStringLiteral("Les rubriques et les écrans ouverts à ce compte, et ce qu'il peut y faire.")),
                       &TxVueUtilisateurs::ClicDroits);
    // Comes last because the header overrides, such as PlacerEntete, use the labels and buttons
    // made above without a null test.
    Construire();
}

// Each key given here has to match a branch of ExecuterAction, or the click is reported as not
// handled. The pointers kept are those Activer enables or disables; the "Modifier" button is not
// kept, so its state is not changed there.
void TxVueUtilisateurs::AjouterBoutonsActions()
{
    FBtCreer = AjouterBouton(QStringLiteral("UTIL_CREER"), Traduire(QStringLiteral("Créer un utilisateur")), GlypheAjouter,
                             TxGenreBouton::gbPrimaire);
    AjouterBouton(QStringLiteral("UTIL_MODIFIER"), Traduire(QStringLiteral("Modifier")), GlypheModifier, TxGenreBouton::gbSecondaire);
    FBtActif = AjouterBouton(QStringLiteral("UTIL_ACTIF"), Traduire(QStringLiteral("Désactiver / Réactiver")), 0,
                             TxGenreBouton::gbSecondaire);
    FBtMdp = AjouterBouton(QStringLiteral("UTIL_MDP"), Traduire(QStringLiteral("Mot de passe...")), 0, TxGenreBouton::gbSecondaire);
    FBtDeverrouiller = AjouterBouton(QStringLiteral("UTIL_DEVERROUILLER"), Traduire(QStringLiteral("Déverrouiller")), 0,
                                     TxGenreBouton::gbSecondaire);
}

QString TxVueUtilisateurs::NomSingulier() { return Traduire(QStringLiteral("utilisateur")); }
QString TxVueUtilisateurs::NomPluriel() { return Traduire(QStringLiteral("utilisateurs")); }

// A view that has no key of its own falls back on the registered one, so that no right is ever
// asked for under an empty key.
QString TxVueUtilisateurs::CleDroits() const { return Cle().isEmpty() ? CleEcran : Cle(); }

QString TxVueUtilisateurs::SqlListe()
{
    // The translated labels travel as literals: a list's base query has no parameters.
    // The account the login lets in without a new password is not « à changer ».
    QString exempte;
    // A failure to find the exempt account does not stop the list: it counts as no exemption, and
    // that account is then judged like the others.
    try {
        exempte = TxExemple::CompteSansChangementImpose();
    } catch (const std::exception&) {
        exempte.clear();
    }
    // The comparison ignores case through UPPER on both sides. With no exempt account the fragment
    // is empty and %7 simply vanishes from the query.
    const QString sauf = exempte.isEmpty() ? QString()
                                           : QStringLiteral(" AND UPPER(U.CODE) <> UPPER(%1)").arg(LitteralSql(exempte));
    // The order of the CASE decides which state wins: an account both disabled and locked shows
    // "Désactivé". A lock whose end has passed, or that has no end date, falls through to the next
    // tests. The 1900-01-01 date is the mark of a password still to change. The LEFT JOIN keeps
    // accounts without a group, with GROUPE null. All seven values go into one arg call, which
    // replaces them in a single pass, so a percent sign inside a translated label or the account
    // code is not taken for a placeholder.
    return QStringLiteral(
               "SELECT U.ID_UTILISATEUR, U.CODE, U.NOM, U.EMAIL, TRIM(G.CODE) AS GROUPE, "
               "IIF(U.EST_ADMIN, 0, 1) AS ORDRE_ROLE, "
               "IIF(U.EST_ADMIN, %1, %2) AS ROLE, "
               "CASE WHEN NOT U.ACTIF THEN %3 "
               "WHEN U.VERROU_JUSQUA > LOCALTIMESTAMP THEN %4 "
               "WHEN U.MDP_CHANGE_LE = TIMESTAMP '1900-01-01 00:00:00'%7 THEN %5 "
               "ELSE %6 END AS ETAT, "
               "U.DERNIERE_CNX, U.CREE_LE "
               "FROM UTILISATEURS U LEFT JOIN GROUPES G ON G.ID_GROUPE = U.ID_GROUPE")
        .arg(L("Administrateur"), L("Utilisateur"), L("Désactivé"), L("Verrouillé"), L("Mot de passe à changer"), L("Actif"),
             sauf);
}

void TxVueUtilisateurs::DefinirColonnes()
{
    // Emptied first, so that defining the columns again does not add them twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire(QStringLiteral("Identifiant")), tcTexte, 150, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire(QStringLiteral("Nom")), tcTexte, 220);
    AjouterColonne(QStringLiteral("EMAIL"), Traduire(QStringLiteral("E-mail")), tcTexte, 220);
    AjouterColonne(QStringLiteral("ROLE"), Traduire(QStringLiteral("Rôle")), tcTexte, 120);
    AjouterColonne(QStringLiteral("GROUPE"), Traduire(QStringLiteral("Groupe")), tcTexte, 120);
    AjouterColonne(QStringLiteral("ETAT"), Traduire(QStringLiteral("État")), tcTexte, 170);
    AjouterColonne(QStringLiteral("DERNIERE_CNX"), Traduire(QStringLiteral("Dernière connexion")), tcDateHeure, 150);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire(QStringLiteral("Créé le")), tcDateHeure, 140);
    // Hidden: the standard sort puts administrators first through it.
    AjouterColonne(QStringLiteral("ORDRE_ROLE"), Traduire(QStringLiteral("Ordre du rôle")), tcEntier, 60, false);
}

void TxVueUtilisateurs::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // ORDRE_ROLE is 0 for an administrator and 1 for the others, so ascending order puts
    // administrators on top, each block then sorted by CODE.
    Source()->DefinirTri({{QStringLiteral("ORDRE_ROLE"), stCroissant}, {QStringLiteral("CODE"), stCroissant}});
    auto regle = [this](const QString& valeur, TColor couleur, int cible) {
        Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("ETAT"), valeur, couleur, cible));
    };
    // A disabled account is faded over its whole row, while the next two states colour only the
    // ETAT cell.
    regle(Traduire(QStringLiteral("Désactivé")), Couleurs().TexteFaible, crLigne);
    regle(Traduire(QStringLiteral("Verrouillé")), Couleurs().Danger, crCellule);
    regle(Traduire(QStringLiteral("Mot de passe à changer")), TColor(CouleurTexteLisible(int32_t(Couleurs().Alerte))), crCellule);
}

// The rights are looked up again at each activation, under CleDroits. Creating depends on its own
// right; the six other buttons share dModifier. FBtCreer and the action buttons are used without a
// null test, so AjouterBoutonsActions must have run before.
void TxVueUtilisateurs::Activer()
{
    TxVueFichier::Activer();
    const QString cle = CleDroits();
    FBtCreer->setEnabled(Autorise(cle, dCreer));
    const bool modifier = Autorise(cle, dModifier);
    for (TZov_Bouton* b : {FBtActif, FBtMdp, FBtDeverrouiller, FBtDroits, FBtGroupe, FBtRegleMdp})
        b->setEnabled(modifier);
}

// Height in device pixels of the note once wrapped to the view's width, less a margin, with a
// floor of Echelle(200) so that a view not yet laid out does not give an absurdly tall note. The
// 100000 is only a ceiling that leaves the wrapped text room to grow.
int TxVueUtilisateurs::HauteurNoteDroits() const
{
    const int largeur = std::max(Echelle(200), width() - Echelle(24));
    return QFontMetrics(FEtiDroits->PoliceRole())
               .boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, FEtiDroits->Texte())
               .height()
        + Echelle(4);
}

// Expressed in 96-dpi units, like HauteurBouton, whereas HauteurNoteDroits measures real pixels;
// hence the conversion back. At 144 pixels per inch a note of 60 pixels counts for 60 * 96 / 144 =
// 40. Adding the pixels directly would count the scaling twice once the result is scaled.
int TxVueUtilisateurs::HauteurEntete()
{
    return Mesures().HauteurBouton + 6 + MulDiv(HauteurNoteDroits(), 96, PixelsParPouce(this));
}

void TxVueUtilisateurs::PlacerEntete(const QRect& tout)
{
    const int note = HauteurNoteDroits();
    // QRect::bottom() is the last row inside the rectangle, so the + 1 makes the note end exactly
    // on it: with top 0, height 100 and a note of 40, it starts at 99 + 1 - 40 = 60.
    FEtiDroits->setGeometry(tout.left(), tout.bottom() + 1 - note, tout.width(), note);
    const QRect r(tout.topLeft(), QSize(tout.width(), tout.height() - note));
    const int h = Echelle(Mesures().HauteurBouton);
    const int t = r.top() + (r.height() - h) / 2;
    auto largeur = [this](TZov_Bouton* b) { return std::max(Echelle(80), b->LargeurSouhaitee()); };
    // Buttons are laid from the right edge leftwards, and the dossier label takes what remains. At
    // 96 dpi, with a width of 1000 and buttons of 120, 100 and 180, they start at 880, 774 and
    // 588, and the label gets 572. The label keeps at least Echelle(120), even if it then runs
    // under the buttons.
    int droite = r.left() + r.width();
    const int ld = largeur(FBtDroits);
    FBtDroits->setGeometry(droite - ld, t, ld, h);
    droite -= ld + Echelle(6);
    const int lg = largeur(FBtGroupe);
    FBtGroupe->setGeometry(droite - lg, t, lg, h);
    droite -= lg + Echelle(6);
    const int lr = largeur(FBtRegleMdp);
    FBtRegleMdp->setGeometry(droite - lr, t, lr, h);
    droite -= lr + Echelle(16);
    FEtiDossier->setGeometry(r.left(), r.top(), std::max(Echelle(120), droite - r.left()), r.height());
}

// True means the key belongs to this screen, not that the action succeeded: a refused right or a
// missing selection also returns true. False is kept for unknown keys.
bool TxVueUtilisateurs::ExecuterAction(const QString& cle)
{
    if (cle == u"UTIL_CREER") {
        // The hook is tested first: with no form opener installed, the right is not even asked
        // for. The empty second argument is where "Modifier" passes the key of the row.
        if (SurOuvrirFiche && ExigerDroit(CleDroits(), dCreer))
            SurOuvrirFiche(CleFiche(), QString(), CleDroits());
        return true;
    }
    if (cle == u"UTIL_MODIFIER") {
        const int ligne = Grille()->LigneCourante();
        // The current row can be negative or past the end of the source, so both bounds are
        // checked before its key is read.
        if (ligne >= 0 && ligne < Source()->NbLignes()) {
            if (SurOuvrirFiche)
                SurOuvrirFiche(CleFiche(), CleDeLigne(ligne), CleDroits());
        } else {
            Informer(TraduirePhrase(QStringLiteral("Choisissez d'abord un utilisateur.")));
        }
        return true;
    }
    if (cle == u"UTIL_ACTIF")
        ClicActif();
    else if (cle == u"UTIL_MDP")
        ClicMotDePasse();
    else if (cle == u"UTIL_DEVERROUILLER")
        ClicDeverrouiller();
    else
        return false;
    return true;
}

// Fills fiche from the account's key rather than from the list's cells, so the actions work on
// what Lire returns and not on displayed text. On false the user has already been told why, and
// callers just return.
bool TxVueUtilisateurs::LireChoisi(TxFicheUtilisateur& fiche)
{
    const int ligne = Grille()->LigneCourante();
    if (ligne < 0 || ligne >= Source()->NbLignes()) {
        Informer(TraduirePhrase(QStringLiteral("Choisissez d'abord un utilisateur.")));
        return false;
    }
    bool ok = false;
    // A key that is not a number is read as id 0.
    const int id = Source()->Cle(ligne).toInt(&ok);
    try {
        fiche = TxUtilisateurs::Lire(ok ? id : 0);
        return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("compte choisi"))));
        // The list is reloaded after a failed read, since the row shown may no longer match an
        // account.
        Rafraichir();
        return false;
    }
}

namespace {

// Where the account is signed in now, said in the question that switches it
// off: there its next save is refused. Empty when nowhere (or unknown).
QString SessionsOuvertes(int32_t id)
{
    QVector<TxPosteSession> sessions;
    try {
        sessions = SessionsDuCompte(id);
    } catch (const std::exception&) {
        // The sessions are only extra information, so failing to read them must not prevent the
        // account from being switched off.
        return {};
    }
    if (sessions.isEmpty())
        return {};
    QStringList postes;
    for (const TxPosteSession& s : sessions)
        postes << Format(Traduire(QStringLiteral("%s depuis %s")), {s.Poste, MomentCourt(s.Depuis)});
    // Starts with a blank line because the text is appended to the question of ClicActif. The
    // number of sessions picks the singular or plural sentence and also fills %d; %s receives the
    // stations joined by commas.
    return QStringLiteral("\n\n")
        + Format(TraduirePluriel(QStringLiteral("Il est connecté en ce moment sur %d poste : %s. Dès maintenant, tout "
                                                "enregistrement, impression, export ou envoi de sa part y est refusé."),
                                 QStringLiteral("Il est connecté en ce moment sur %d postes : %s. Dès maintenant, tout "
                                                "enregistrement, impression, export ou envoi de sa part y est refusé."),
                                 int(sessions.size())),
                 {int(sessions.size()), postes.join(QStringLiteral(", "))});
}

} // namespace

void TxVueUtilisateurs::ClicActif()
{
    TxFicheUtilisateur f;
    // The selection is read before the right is checked, so a user with no row chosen is asked to
    // choose one first.
    if (!LireChoisi(f) || !ExigerDroit(CleDroits(), dModifier))
        return;
    const bool oui =
        f.Actif ? Confirmer(TxPhrase::DuProgramme(Format(Traduire(QStringLiteral("Désactiver le compte %s (%s) ? Il ne pourra plus se connecter. Rien n'est effacé : "
                                                           "le journal et les documents continuent de le citer, et il se réactive d'un clic.")),
                                   {f.Code, f.Nom})
                                + SessionsOuvertes(f.Id)),
                            QString(), TxGenreBouton::gbDanger)
                : Confirmer(Format(Traduire(QStringLiteral("Réactiver le compte %s (%s) ? Il pourra de nouveau se connecter, avec son mot de passe actuel.")),
                                   {f.Code, f.Nom}),
                            QString(), TxGenreBouton::gbPrimaire);
    if (!oui)
        return;
    // Flipped only on this local copy, and only after the confirmation. From here f.Actif holds
    // the wanted state, which is why the error text below says "La réactivation" when it is true.
    f.Actif = !f.Actif;
    try {
        TxUtilisateurs::Modifier(f, {});
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(f.Actif ? Traduire("La réactivation") : Traduire("La désactivation"),
                                        TxObjet::Le(Format(Traduire("compte %s"), {f.Code}))));
        return;
    }
    Rafraichir();
}

void TxVueUtilisateurs::ClicMotDePasse()
{
    TxFicheUtilisateur f;
    if (!LireChoisi(f))
        return;
    // One's own account takes the change path instead of the reset, and is handled before the
    // dModifier check, which applies to other people's accounts. The session is tested as open
    // before its user is read.
    if (Session().EstOuverte() && f.Id == Session().Utilisateur().Id) {
        if (xChangerMonMotDePasse())
            Rafraichir();
        return;
    }
    if (ExigerDroit(CleDroits(), dModifier) && xReinitialiserMotDePasse(f))
        Rafraichir();
}

void TxVueUtilisateurs::ClicDeverrouiller()
{
    TxFicheUtilisateur f;
    if (!LireChoisi(f))
        return;
    // Three cases are told apart: locked; not locked but with wrong passwords counted, for example
    // 2, where only the counter is to be cleared; and neither, which ends here without asking for
    // a right.
    if (!f.EstVerrouille() && f.EchecsConnexion == 0) {
        Informer(Format(Traduire(QStringLiteral("Le compte %s n'est pas verrouillé.")), {f.Code}));
        return;
    }
    if (!ExigerDroit(CleDroits(), dModifier))
        return;
    // For a locked account the number quoted is the threshold EchecsAvantVerrou, not the account's
    // own counter; the other sentence quotes EchecsConnexion, which also chooses singular or
    // plural. Both answers lead to the same Deverrouiller call.
    const QString question =
        f.EstVerrouille()
            ? Format(Traduire(QStringLiteral("Déverrouiller le compte %s ? Il a été bloqué après %d mots de passe faux ; il pourra se "
                                             "connecter tout de suite, avec son mot de passe actuel.")),
                     {f.Code, TxUtilisateurs::EchecsAvantVerrou})
            : Format(TraduirePluriel(QStringLiteral("Le compte %s n'est pas verrouillé, mais compte %d mot de passe faux depuis sa "
                                                    "dernière connexion. Remettre le compteur à zéro ?"),
                                     QStringLiteral("Le compte %s n'est pas verrouillé, mais compte %d mots de passe faux depuis sa "
                                                    "dernière connexion. Remettre le compteur à zéro ?"),
                                     f.EchecsConnexion),
                     {f.Code, f.EchecsConnexion});
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbPrimaire))
        return;
    try {
        TxUtilisateurs::Deverrouiller(f.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le déverrouillage"), TxObjet::Le(Format(Traduire("compte %s"), {f.Code}))));
        return;
    }
    Rafraichir();
}

void TxVueUtilisateurs::ClicDroits()
{
    TxFicheUtilisateur f;
    if (!LireChoisi(f) || !ExigerDroit(CleDroits(), dModifier))
        return;
    // A false result ends quietly, so the message about the next sign-in appears only when the
    // rights were reported as set.
    if (ReglerDroitsUtilisateur(f)) {
        Informer(Format(Traduire(QStringLiteral("Les droits de %s sont enregistrés : ils s'appliquent à sa prochaine connexion.")),
                        {f.Code}));
        Rafraichir();
    }
}

void TxVueUtilisateurs::ClicRegleMdp()
{
    if (ExigerDroit(CleDroits(), dModifier))
        xReglerRegleMdp();
}

void TxVueUtilisateurs::ClicGroupes()
{
    // The && order matters: the group dialog opens only once the right is granted, and the list is
    // reloaded only if the dialog returns true, since the GROUPE column may then differ.
    if (ExigerDroit(CleDroits(), dModifier) && xGererGroupes())
        Rafraichir();
}

// Has to run before the view is requested by its key and before the form uses either hook. The
// lambdas capture nothing, so they do not depend on an open list view.
void InstallerEcranUtilisateurs()
{
    TxRegistreVues::Enregistrer<TxVueUtilisateurs>(CleEcran);
    // The user form changes one's own password and resets another's here.
    SurChangerMonMotDePasse = [] { return xChangerMonMotDePasse(); };
    SurReinitialiserMotDePasse = [](const TxFicheUtilisateur& f) { return xReinitialiserMotDePasse(f); };
}

} // namespace zov
