/*
 * Creates and edits one user account, and explains its dates and rights in plain sentences built
 * by functions that take values and touch no control. Charger puts the account in FFiche and then
 * fills the controls; whether FFiche already exists in the database decides the layout, the checks
 * and the way Ecrire saves. A new account asks for a code and a password, while an existing one
 * has its code frozen and its password changed through the action button. The user's own account
 * gets further limits on its active and administrator boxes. Changing a password and finding the
 * default rights go through hooks set elsewhere, each tested before it is called.
 */
#include "screens/29-settings/FicheUtilisateur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Session.h"
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"


namespace zov {

namespace {

// A date whose day count is zero or less means "no date" and gives an empty text.
QString Horodatage(DateHeure d)
{
    return d.Jours() > 0 ? d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

// Anything that isn't a whole number gives 0, which EstNouvelle and Charger take as a new account:
// "12" gives 12, while "" and "abc" give 0.
int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// With no hook set the list is empty, and an account created without a group is then given an
// empty list of default rights.
QStringList ClesDroitsParDefaut() { return SurClesDroitsParDefaut ? SurClesDroitsParDefaut() : QStringList(); }

// ----- Texts ------------------------------------------------------------------------------

QString TexteDatesUtilisateur(const TxFicheUtilisateur& f)
{
    // A new account has no dates to tell, and the label is hidden in that case anyway.
    if (!f.Existant())
        return {};
    QString s = Format(Traduire("Créé le %s."), {Horodatage(f.CreeLe)}) + u' '
        + (f.DerniereConnexion.Jours() > 0 ? Format(Traduire("Dernière connexion le %s."), {Horodatage(f.DerniereConnexion)})
                                           : Traduire("Jamais connecté."));
    s += u'\n';
    // The pending change comes first: the date of a password that an administrator gave would say
    // nothing about the user's own choice. An unknown date has its own sentence, so this second
    // line is never blank.
    if (f.MotDePasseAChanger)
        s += Traduire("Mot de passe donné par un administrateur : à changer à la prochaine connexion.");
    else if (f.MotDePasseChangeLe.Jours() > 0)
        s += Format(Traduire("Mot de passe changé le %s."), {Horodatage(f.MotDePasseChangeLe)});
    else
        s += Traduire("Mot de passe : date du dernier changement inconnue.");
    // A lock hides the count of failed attempts, since its sentence already gives the reason. Only
    // the time of day is shown. An account that is neither locked nor has failures gets no third
    // line.
    if (f.EstVerrouille())
        s += u'\n'
            + Format(Traduire("Verrouillé jusqu'à %s après trop de mots de passe faux : « Déverrouiller », dans la liste, le "
                              "rouvre tout de suite."),
                     {f.VerrouJusqua.VersDateHeure().toString(QStringLiteral("hh:mm"))});
    else if (f.EchecsConnexion > 0)
        s += u'\n'
            + Format(TraduirePluriel("%d mot de passe faux depuis sa dernière connexion.",
                                     "%d mots de passe faux depuis sa dernière connexion.", f.EchecsConnexion),
                     {f.EchecsConnexion});
    return s;
}

// Here admin is the box as ticked on screen and stockeAdmin the saved state. Comparing the two
// lets the text announce what the save will do before it happens.
QString TexteDroitsUtilisateur(bool admin, bool nouveau, bool stockeAdmin, int32_t groupe, int droitsPropres,
                               const QString& societe)
{
    QString s;
    // The order of the tests matters, as several can be true at once. A saved administrator whose
    // box was just unticked must reach the stockeAdmin case before the counts, which MajDroits
    // doesn't fetch for them. Past that point, a group and 0 own lines means the group's rights
    // apply, while a group and 2 own lines gives "2 lignes de droits propres".
    if (admin)
        s = Traduire("Un administrateur a accès à tout, l'Administration comprise.");
    else if (nouveau && groupe > 0)
        s = Traduire("À sa création, il suivra les droits de son groupe.");
    else if (nouveau)
        s = Traduire("À sa création, un utilisateur reçoit l'accès à toutes les rubriques, sauf l'Administration.");
    else if (stockeAdmin)
        s = Traduire("Il perdra l'Administration ; s'il n'a encore aucun droit, il recevra ceux d'un utilisateur neuf - toutes "
                     "les rubriques, sauf l'Administration.");
    else if (droitsPropres == 0 && groupe > 0)
        s = Traduire("Il suit les droits de son groupe.");
    else if (droitsPropres == 0)
        s = Traduire("Aucune rubrique ne lui est ouverte : il ne verra que l'accueil.");
    else if (groupe <= 0)
        s = Format(TraduirePluriel("%d rubrique lui est ouverte, l'Administration exceptée.",
                                   "%d rubriques lui sont ouvertes, l'Administration exceptée.", droitsPropres),
                   {droitsPropres});
    else
        s = Format(TraduirePluriel("%d ligne de droits propre, qui prime sur son groupe.",
                                   "%d lignes de droits propres, qui priment sur son groupe.", droitsPropres),
                   {droitsPropres});
    s += u' '
        + Traduire("Ses droits se règlent depuis la liste des utilisateurs, « Associer des droits… » ; les groupes viennent "
                   "plus tard.");
    s += u'\n';
    // The dossier's name is optional: an empty or blank one gives the general sentence, without a
    // gap where the name would stand.
    s += Rogner(societe).isEmpty()
        ? Traduire("Ce compte n'existe que dans ce dossier : chaque dossier a ses propres utilisateurs.")
        : Format(Traduire("Ce compte n'existe que dans le dossier %s : chaque dossier a ses propres utilisateurs."),
                 {Rogner(societe)});
    return s;
}

// Shows one state at most, the strongest first: an account both disabled and locked reads
// "désactivé", because lifting the lock alone would not let the user in.
QString SousTitreUtilisateur(bool admin, bool actif, bool verrouille, bool aChanger)
{
    QString s = admin ? Traduire("Administrateur") : Traduire("Utilisateur");
    if (!actif)
        s += QStringLiteral("  -  ") + Traduire("désactivé");
    else if (verrouille)
        s += QStringLiteral("  -  ") + Traduire("verrouillé");
    else if (aChanger)
        s += QStringLiteral("  -  ") + Traduire("mot de passe à changer");
    return s;
}

// An empty address is accepted, as the e-mail is optional. Otherwise something must come before
// the @: "nom" (index -1) and "@domaine" (index 0) are incomplete, "nom@domaine" (index 3) is not.
bool AdresseIncomplete(const QString& email)
{
    const QString e = Rogner(email);
    return !e.isEmpty() && e.indexOf(u'@') <= 0;
}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheUtilisateur::TxVueFicheUtilisateur(QWidget* parent) : TxVueFiche(parent)
{
    // Controls for both layouts are created once here; AjusterDisposition later shows, hides and
    // moves them according to the account loaded.
    SetTitre(Traduire("Fiche utilisateur"));
    QWidget* p = AjouterPage(this, Traduire("Compte"), 680, 580, GlyphePersonne, Qt::ScrollBarAsNeeded);

    FChCode = xPlacer(new TZov_Champ, p, 20, 16, 260, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Identifiant"));
    FChCode->SetObligatoire(true);
    // The limit comes from TxUtilisateurs and not from a number here, so the form and the code
    // that stores accounts share one value.
    FChCode->SetLongueurMax(TxUtilisateurs::LongueurMaxCode);
    FChNom = xPlacer(new TZov_Champ, p, 300, 16, 360, 72);
    FChNom->setObjectName(QStringLiteral("Nom"));
    FChNom->SetTitre(Traduire("Nom"));
    FChNom->SetObligatoire(true);
    FChNom->SetLongueurMax(60);
    FChEmail = xPlacer(new TZov_Champ, p, 20, 100, 640, 72);
    FChEmail->setObjectName(QStringLiteral("Email"));
    FChEmail->SetTitre(Traduire("E-mail"));
    FChEmail->SetLongueurMax(120);
    FLsGroupe = xPlacer(new TZov_ListeDeroulante, p, 20, 184, 420, 72);
    FLsGroupe->setObjectName(QStringLiteral("Groupe"));
    FLsGroupe->SetTitre(Traduire("Groupe"));
    FLsGroupe->SetAvecCode(true);
    // The list's own blank entry is turned off because RemplirGroupes adds a worded one for "no
    // group".
    FLsGroupe->SetAvecVide(false);
    FCbAdmin = xPlacer(new TZov_Case, p, 20, 268, 640, 24);
    FCbAdmin->setObjectName(QStringLiteral("Admin"));
    FCbAdmin->SetLibelle(Traduire("Administrateur - accès à tout, l'Administration comprise"));
    FCbActif = xPlacer(new TZov_Case, p, 20, 298, 640, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Compte actif - peut se connecter"));
    FEtiSoi = xPlacer(new TZov_Etiquette, p, 20, 328, 640, 36);
    FEtiSoi->setObjectName(QStringLiteral("Soi"));
    FEtiSoi->SetRole(TxRoleTexte::rtFaible);
    FEtiSoi->SetMultiligne(true);
    FChMdp = xPlacer(new TZov_Champ, p, 20, 372, 310, 72);
    FChMdp->setObjectName(QStringLiteral("Mdp"));
    FChMdp->SetTitre(Traduire("Mot de passe"));
    FChMdp->SetMotDePasse(true);
    FChMdp->SetLongueurMax(128);
    FChConfirmation = xPlacer(new TZov_Champ, p, 350, 372, 310, 72);
    FChConfirmation->setObjectName(QStringLiteral("Confirmation"));
    FChConfirmation->SetTitre(Traduire("Confirmation"));
    FChConfirmation->SetMotDePasse(true);
    FChConfirmation->SetLongueurMax(128);
    FCbAChanger = xPlacer(new TZov_Case, p, 20, 456, 640, 24);
    FCbAChanger->setObjectName(QStringLiteral("AChanger"));
    FCbAChanger->SetLibelle(Traduire("Doit changer son mot de passe à la première connexion"));
    // Placed over the password fields on purpose: the dates show for an existing account and the
    // passwords for a new one, so the two are not visible together.
    FEtiDates = xPlacer(new TZov_Etiquette, p, 20, 376, 640, 84);
    FEtiDates->setObjectName(QStringLiteral("Dates"));
    FEtiDates->SetRole(TxRoleTexte::rtFaible);
    FEtiDates->SetMultiligne(true);
    FEtiDroits = xPlacer(new TZov_Etiquette, p, 20, 496, 640, 64);
    FEtiDroits->setObjectName(QStringLiteral("Droits"));
    FEtiDroits->SetRole(TxRoleTexte::rtFaible);
    FEtiDroits->SetMultiligne(true);

    // The hint under the field gives the required length while it is empty, then the strength of
    // what is typed.
    FChMdp->OnChange = [this](QObject*) {
        FChMdp->SetMessage(FChMdp->Texte().isEmpty() ? MessageMinimum() : LibelleForceMotDePasse(FChMdp->Texte()));
        MarquerModifiee();
    };
    // Ticking the box can change the minimum password length as well as the rights, so both texts
    // are refreshed. While a record is being loaded the handler does nothing: Charger calls
    // MajDroits itself, and filling the form is not a change by the user.
    FCbAdmin->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        // isVisibleTo asks whether the field would show if the form did, so the answer holds even
        // while the form itself is not on screen.
        if (FChMdp->isVisibleTo(this) && FChMdp->Texte().isEmpty())
            FChMdp->SetMessage(MessageMinimum());
        MajDroits();
        MarquerModifiee();
    };
    FLsGroupe->OnSelection = [this](QObject*) {
        if (EnChargement())
            return;
        MajDroits();
        MarquerModifiee();
    };
    DefinirTailleNaturelle(700, 684);
    SurveillerControles(this);
}

// The minimum depends on the administrator box as it stands on screen; Valider asks for it in the
// same way, so hint and refusal agree.
QString TxVueFicheUtilisateur::MessageMinimum() const
{
    return Format(Traduire("%d caractères au moins"), {TxUtilisateurs::LongueurMinMdp(FCbAdmin->Coche())});
}

// False for a new account and when no session is open, so the limits on one's own account don't
// apply there.
bool TxVueFicheUtilisateur::EstSonPropreCompte() const
{
    return Session().EstOuverte() && FFiche.Existant() && FFiche.Id == Session().Utilisateur().Id;
}

bool TxVueFicheUtilisateur::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheUtilisateur::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    // Everything below depends on FFiche: RemplirGroupes looks for its group, AjusterDisposition
    // for its existence and MajDroits for its saved administrator state. It has to be set first.
    FFiche = id <= 0 ? TxUtilisateurs::NouvelleFiche() : TxUtilisateurs::Lire(id);
    FChCode->SetTexte(FFiche.Code);
    FChNom->SetTexte(FFiche.Nom);
    FChEmail->SetTexte(FFiche.Email);
    RemplirGroupes();
    FCbAdmin->SetCoche(FFiche.EstAdmin);
    FCbActif->SetCoche(FFiche.Actif);
    // The password fields are always emptied, so nothing typed for one account is carried over to
    // the next.
    FChMdp->SetTexte(QString());
    FChConfirmation->SetTexte(QString());
    FCbAChanger->SetCoche(true);
    AjusterDisposition();
    // Comes last because it reads the administrator box and the selected group from the controls.
    MajDroits();
}

// Rebuilds the list at each load. The first entry carries 0 as its data, the value that Ecrire and
// MajDroits read as "no group".
void TxVueFicheUtilisateur::RemplirGroupes()
{
    FLsGroupe->Vider();
    FLsGroupe->Ajouter(QString(), Traduire("Aucun - ses propres droits"), 0);
    try {
        for (const TxGroupe& g : TxGroupes::Lister())
            FLsGroupe->Ajouter(g.Code, g.Libelle, g.Id);
    } catch (const std::exception&) {
        // Without the groups, the account keeps its own rights.
    }
    // Selection goes by the group's id and not by its code. With entries carrying 0, 4 and 7 and
    // an IdGroupe of 7, the index ends at 2; an id of 0 keeps the first entry.
    int index = 0;
    for (int i = 0; i < FLsGroupe->NbElements(); ++i)
        if (FLsGroupe->Element(i).Donnee == FFiche.IdGroupe)
            index = i;
    FLsGroupe->SetIndexElement(index);
}

// Sets every control that depends on new or existing, or on the user's own account. It works from
// FFiche alone apart from the password hint, so it can be called again after a save, when a new
// account has just become an existing one.
void TxVueFicheUtilisateur::AjusterDisposition()
{
    const bool n = !FFiche.Existant();
    const bool soi = EstSonPropreCompte();
    FChCode->SetLectureSeule(!n);
    FChCode->SetMessage(n ? Traduire("Pour se connecter ; il ne changera plus")
                          : Traduire("Figé : il signe le journal et les documents"));
    FChMdp->setVisible(n);
    FChConfirmation->setVisible(n);
    // The required mark follows visibility: a hidden password field can't be filled in, so it must
    // not be required.
    FChMdp->SetObligatoire(n);
    FChConfirmation->SetObligatoire(n);
    if (n && FChMdp->Texte().isEmpty())
        FChMdp->SetMessage(MessageMinimum());
    FCbAChanger->setVisible(n);
    FEtiDates->setVisible(!n);
    FEtiDates->SetTexte(TexteDatesUtilisateur(FFiche));
    // A new account's active box is locked too, and Ecrire passes no active state to Creer.
    FCbActif->setEnabled(!n && !soi);
    FCbAdmin->setEnabled(!soi);
    FEtiSoi->setVisible(soi);
    // The labels sit on the page inside the form, so it is the page's minimum size that has to
    // follow the layout.
    QWidget* p = FEtiDates->parentWidget();
    const int ppp = PixelsParPouce(this);
    int hauteur = 684;
    if (n) {
        xPlacer(FEtiDates, p, 20, 376, 640, 84);
        xPlacer(FEtiDroits, p, 20, 496, 640, 64);
    } else {
        // One's own account needs room for the note that runs from 328 to 364, so the dates start
        // at 372 and otherwise at 334. For 372 the rights start at 432 and the form is 620 high;
        // for 334 they start at 394 and it is 582 high.
        const int y = soi ? 372 : 334;
        xPlacer(FEtiDates, p, 20, y, 640, 52);
        xPlacer(FEtiDroits, p, 20, y + 60, 640, 64);
        hauteur = y + 248;
    }
    // The page is 104 shorter than the form: 684 gives 580, the height passed to AjouterPage, and
    // 620 gives 516, which is 20 below the end of the rights text. Unlike the sizes given to
    // DefinirTailleNaturelle, these are scaled to the screen here.
    p->setMinimumSize(zov::Echelle(680, ppp), zov::Echelle(hauteur - 104, ppp));
    DefinirTailleNaturelle(700, hauteur);
    FEtiSoi->SetTexte(soi ? Traduire("C'est votre propre compte : vous ne pouvez ni le désactiver ni vous retirer "
                                     "l'administration - il y faut un autre administrateur. Votre mot de passe se change par "
                                     "« Mot de passe... », avec l'actuel.")
                          : QString());
}

void TxVueFicheUtilisateur::MajDroits()
{
    int propres = 0;
    const bool n = !FFiche.Existant();
    // The count is fetched only when the text can use it: TexteDroitsUtilisateur settles the
    // administrator, new and former administrator cases before it looks at the count.
    if (!n && !FCbAdmin->Coche() && !FFiche.EstAdmin) {
        try {
            propres = TxUtilisateurs::NbDroitsPropres(FFiche.Id);
        } catch (const std::exception&) {
            // The sentence is only information, so a failed count must not stop the form; it is
            // then worded as for no rights of one's own.
            propres = 0;
        }
    }
    FEtiDroits->SetTexte(TexteDroitsUtilisateur(FCbAdmin->Coche(), n, FFiche.EstAdmin, FLsGroupe->DonneeCourante(), propres,
                                                Session().Societe().Code));
}

// The address is checked for every account. The rest concerns creation alone, since an existing
// account has a frozen code and hidden password fields.
bool TxVueFicheUtilisateur::Valider()
{
    auto refuser = [](TZov_ChampBase* c, const QString& texte) {
        c->Refuser(texte);
        c->Focaliser();
        return false;
    };
    if (AdresseIncomplete(FChEmail->Texte()))
        return refuser(FChEmail, Traduire("Adresse incomplète"));
    if (FFiche.Existant())
        return true;
    try {
        // Trimmed as in Ecrire, so the code looked up is the very one that would be created.
        if (TxUtilisateurs::CodeExiste(Rogner(FChCode->Texte())))
            return refuser(FChCode, Traduire("Cet identifiant est déjà pris dans ce dossier"));
    } catch (const std::exception& e) {
        // If the check itself fails, the save is refused: whether the code is free is then
        // unknown.
        MontrerException(e, {}, EchecDe(Traduire("La vérification"), TxObjet::L(Traduire("identifiant"))));
        return false;
    }
    const int minimum = TxUtilisateurs::LongueurMinMdp(FCbAdmin->Coche());
    // The password is measured, compared and stored as typed, without trimming, so spaces count
    // towards the minimum.
    if (FChMdp->Texte().size() < minimum)
        return refuser(FChMdp, Format(Traduire("%d caractères au moins"), {minimum}));
    if (FChConfirmation->Texte() != FChMdp->Texte())
        return refuser(FChConfirmation, Traduire("Les deux saisies ne correspondent pas"));
    return true;
}

QString TxVueFicheUtilisateur::Ecrire()
{
    const QString nom = Rogner(FChNom->Texte());
    const QString email = Rogner(FChEmail->Texte());
    const bool admin = FCbAdmin->Coche();
    const int32_t groupe = FLsGroupe->DonneeCourante();
    const QStringList cles = ClesDroitsParDefaut();
    if (FFiche.Existant()) {
        // Works on a copy, so if Modifier throws, FFiche still describes the account as last read.
        // The default keys go along for the case that the rights text announces, an administrator
        // who becomes an ordinary user.
        TxFicheUtilisateur f = FFiche;
        f.Nom = nom;
        f.Email = email;
        f.EstAdmin = admin;
        f.Actif = FCbActif->Coche();
        f.IdGroupe = groupe;
        TxUtilisateurs::Modifier(f, cles);
        FFiche = f;
    } else {
        // Declared outside the transaction because the new id is needed after it, to read the
        // account back.
        int32_t id = 0;
        // One transaction: a refused group or rights leave no account behind.
        Connexion().DansTransaction([&] {
            id = TxUtilisateurs::Creer(Rogner(FChCode->Texte()), nom, email, FChMdp->Texte(), admin, FCbAChanger->Coche());
            // A group takes the place of the default rights, even for an administrator. With no
            // group, a plain user gets the defaults, and an administrator gets neither.
            if (groupe > 0)
                TxUtilisateurs::PoserGroupe(id, groupe);
            else if (!admin)
                TxUtilisateurs::PoserDroitsParDefaut(id, cles);
        });
        FFiche = TxUtilisateurs::Lire(id);
    }
    // The account now exists, so the form switches to its other layout and the typed password is
    // cleared. This runs as a load, because these updates are not changes made by the user.
    ExecuterEnChargement([&] {
        FChMdp->SetTexte(QString());
        FChConfirmation->SetTexte(QString());
        FChCode->SetTexte(FFiche.Code);
        AjusterDisposition();
        MajDroits();
    });
    // The id as text is the key that IdDeCle reads back, so the form now opens on an existing
    // account.
    return QString::number(FFiche.Id);
}

// The button needs a saved account to act on; for a new one the password is typed in the form
// itself.
bool TxVueFicheUtilisateur::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Mot de passe...");
    glyphe = GlypheCadenas;
    actif = FFiche.Existant();
    return FFiche.Existant();
}

void TxVueFicheUtilisateur::ExecuterAction()
{
    if (!FFiche.Existant())
        return;
    // Unsaved changes are refused because FFiche is read again further down, and the form would
    // then mix a fresh record with pending edits.
    if (Modifiee()) {
        Informer(TraduirePhrase("Enregistrez d'abord la fiche : le mot de passe se change sur un compte à jour."));
        return;
    }
    bool change = false;
    // Changing one's own password needs no right on this form, whereas resetting another user's is
    // checked with ExigerDroit before the hook is called. A hook that isn't set counts as "not
    // changed".
    if (EstSonPropreCompte())
        change = SurChangerMonMotDePasse && SurChangerMonMotDePasse();
    else
        change = ExigerDroit(Cle(), dModifier) && SurReinitialiserMotDePasse && SurReinitialiserMotDePasse(FFiche);
    if (!change)
        return;
    // Reads the record again so that the dates and the "to be changed" state follow the new
    // password; the other controls are not refilled.
    ExecuterEnChargement([&] {
        try {
            FFiche = TxUtilisateurs::Lire(FFiche.Id);
        } catch (const std::exception&) {
            // The password is changed; the dates show again at the next opening.
        }
        AjusterDisposition();
    });
    // The banner comes after the reload, since the subtitle takes the "to be changed" state from
    // FFiche. Those listening for changes are told last.
    MajBandeau();
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

bool TxVueFicheUtilisateur::CibleHistorique(QString& table, int64_t& id)
{
    // An account that was never saved has no row, and so no history to show.
    if (!FFiche.Existant())
        return false;
    table = QStringLiteral("UTILISATEURS");
    id = FFiche.Id;
    return true;
}

QString TxVueFicheUtilisateur::TitreOnglet() { return FFiche.Existant() ? FFiche.Code : Traduire("Nouvel utilisateur"); }

QString TxVueFicheUtilisateur::TitreFiche()
{
    return FFiche.Existant() ? FFiche.Code + QStringLiteral("  -  ") + FFiche.Nom : Traduire("Nouvel utilisateur");
}

// Mixes two sources: the role and the active state follow the boxes as they stand on screen, while
// the lock and the password state come from the record last read.
QString TxVueFicheUtilisateur::SousTitreFiche()
{
    return SousTitreUtilisateur(FCbAdmin->Coche(), FCbActif->Coche(), FFiche.EstVerrouille(), FFiche.MotDePasseAChanger);
}

TxObjet TxVueFicheUtilisateur::Designation() { return TxObjet::La(Traduire("fiche de l'utilisateur")); }

} // namespace zov
