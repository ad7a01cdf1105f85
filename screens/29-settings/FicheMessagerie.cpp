/*
 * Builds a two-page form for outgoing mail, one page for settings shared by the dossier and one
 * for the signed-in user's own, and loads, checks, saves and tries them out. Charger fills the
 * controls from FD and FU, the last settings read or saved; ReglagesDossier and ReglagesCompte
 * turn the controls back into settings, and ReglagesEffectifs merges the two. The live line, the
 * save and both test buttons start from those functions, so they work on what is on screen, while
 * the title and subtitle read FD. FPeutDossier, set at each load, decides whether the dossier half
 * can be edited, is checked and is written.
 */
#include "screens/29-settings/FicheMessagerie.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"
#include "screens/29-settings/data/TextesReglages.h"
#include "ui/forms/Courriel.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QDateTime>

#include <cmath>

namespace zov {

namespace {


// The object name is a fixed Latin-1 identifier, kept apart from the translated title, so finding
// a control by name doesn't depend on the language.
TZov_Champ* Champ(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur,
                  const QString& indication = {})
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetIndication(indication);
    return c;
}

// The maximum here is wider than a real port range on purpose of the check in Valider: 70000 is
// within this field's limit, and Valider then refuses it with a message giving 1 to 65535. Zero
// has to stay possible because the account page uses it for "according to the security".
TZov_Nombre* Port(QWidget* p, const char* nom, int x, int y)
{
    auto* n = xPlacer(new TZov_Nombre, p, x, y, 130, 72);
    n->setObjectName(QString::fromLatin1(nom));
    n->SetTitre(Traduire("Port"));
    n->SetDecimales(0);
    n->SetAvecGroupes(false);
    n->SetMinimum(0);
    n->SetMaximum(999999);
    return n;
}

// There is no blank entry, so "nothing chosen" has to be an explicit code such as DOSSIER, which
// the reading functions translate back.
TZov_ListeDeroulante* Choix(QWidget* p, const char* nom, const QString& titre, int x, int y, int w)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, p, x, y, w, 72);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(true);
    return l;
}

// The codes added here are the values that Charger selects and the reading functions return.
// DOSSIER exists for the account page alone and is never stored as such: ReglagesCompte turns it
// into an empty security, and Charger shows an empty one as DOSSIER again.
void xChoixSecurite(TZov_ListeDeroulante* l, bool avecDossier)
{
    if (avecDossier)
        l->Ajouter(QStringLiteral("DOSSIER"), Traduire("(comme le dossier)"));
    l->Ajouter(QStringLiteral("SSL"), TxMessagerie::LibelleSecurite(QStringLiteral("SSL")));
    l->Ajouter(QStringLiteral("AUCUNE"), TxMessagerie::LibelleSecurite(QStringLiteral("AUCUNE")));
}

// Three choices stand for two booleans: DOSSIER means CopieRenseignee is false, while OUI and NON
// set it to true and put the answer in CopieExpediteur.
void xChoixCopie(TZov_ListeDeroulante* l)
{
    l->Ajouter(QStringLiteral("DOSSIER"), Traduire("(comme le dossier)"));
    l->Ajouter(QStringLiteral("OUI"), Traduire("Oui, une copie de chaque envoi"));
    l->Ajouter(QStringLiteral("NON"), Traduire("Non"));
}

TZov_Bouton* BoutonEssai(QWidget* p, const char* nom, int y)
{
    auto* b = xPlacer(new TZov_Bouton, p, 20, y, 280, Mesures().HauteurBouton);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetLibelle(Traduire("Envoyer un message d'essai..."));
    b->SetGlyphe(GlypheDocument);
    return b;
}

int32_t Arrondi(double v) { return int32_t(std::lround(v)); }

// The security as sent, for a line that already gives the port: the
// choice's caption names the usual port, not this one.
QString SecuriteCourte(const QString& securite)
{
    // AUCUNE is the one code that is singled out, whatever its case or surrounding spaces; any
    // other value, an empty one included, reads as SSL.
    return Rogner(securite).compare(QLatin1String("AUCUNE"), Qt::CaseInsensitive) == 0
               ? Traduire("sans SSL, en STARTTLS quand le serveur le propose")
               : Traduire("SSL");
}

// The same, short enough for the form's subtitle beside the sender and
// the server.
QString SecuriteDuTitre(const QString& securite)
{
    return Rogner(securite).compare(QLatin1String("AUCUNE"), Qt::CaseInsensitive) == 0 ? Traduire("STARTTLS si proposé")
                                                                                      : Traduire("SSL");
}

// Kept as a function because the text is set twice: when the page is built, and again by Charger,
// which swaps it for the read-only notice when the right is missing.
QString ExplicationDossier()
{
    return Traduire("Ces réglages servent à tous les postes du dossier. SSL : une connexion chiffrée dès le départ, sur le port "
                    "465 chez la plupart des fournisseurs (smtp.fournisseur.example.test, mail.exemple.test…). Pour le port 587 "
                    "(STARTTLS), choisissez « Aucune » : la connexion se chiffre dès que le serveur le propose, et un mot de "
                    "passe ne part jamais en clair. Chez les grandes messageries en ligne, utilisez un mot de passe "
                    "d'application.");
}

QString MessageAdresse() { return Traduire("Une adresse de la forme nom@domaine, par exemple contact@garage.example.test"); }

} // namespace

// Both pages must be built before SurveillerControles goes over the form. No settings are read
// here; that waits for the first Activer.
TxVueMessagerie::TxVueMessagerie(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Messagerie"));
    ConstruirePageDossier(AjouterPage(this, Traduire("Dossier"), 800, 390, GlypheReglages, Qt::ScrollBarAsNeeded,
                                      QStringLiteral("DOSSIER")));
    ConstruirePageCompte(AjouterPage(this, Traduire("Mon compte"), 800, 410, GlyphePersonnes, Qt::ScrollBarAsNeeded,
                                     QStringLiteral("COMPTE")));
    DefinirTailleNaturelle(820, 552);
    SurveillerControles(this);
}

// The fields sit on a grid of 76-pixel rows (16, 92, 168), and the page has no values until
// Charger runs. A change of size here has to be carried to the rows below by hand, since the
// positions are absolute.
void TxVueMessagerie::ConstruirePageDossier(QWidget* p)
{
    // As on the account page: the security list shows its code and label
    // whole (« AUCUNE - Aucune (port 25) »).
    FChServeur = Champ(p, "Serveur", Traduire("Serveur d'envoi (SMTP)"), 20, 16, 360, 120,
                       Traduire("smtp.fournisseur.example.test, mail.exemple.test"));
    FNbPort = Port(p, "Port", 396, 16);
    FLsSecurite = Choix(p, "Securite", Traduire("Sécurité"), 542, 16, 238);
    xChoixSecurite(FLsSecurite, false);
    FChIdentifiant = Champ(p, "Identifiant", Traduire("Identifiant"), 20, 92, 360, 120,
                           Traduire("Souvent l'adresse e-mail elle-même"));
    FChMdp = Champ(p, "Mdp", Traduire("Mot de passe"), 396, 92, 384, 100);
    // Masks the typed text; the value itself still comes back in clear from Texte(), which
    // ReglagesDossier reads.
    FChMdp->SetMotDePasse(true);
    FChMdp->SetMessage(Traduire("Gardé chiffré dans la base"));
    FChExpediteur = Champ(p, "Expediteur", Traduire("Adresse de l'expéditeur"), 20, 168, 360, 120,
                          Traduire("atelier@garage.example.test"));
    FChNom = Champ(p, "Nom", Traduire("Nom affiché"), 396, 168, 384, 120, Traduire("Le nom de la société"));
    FCbCopie = xPlacer(new TZov_Case, p, 20, 246, 760, 24);
    FCbCopie->setObjectName(QStringLiteral("Copie"));
    FCbCopie->SetLibelle(Traduire("Envoyer une copie de chaque message à l'expéditeur"));
    FEtiDossier = xPlacer(new TZov_Etiquette, p, 20, 282, 760, 56);
    FEtiDossier->setObjectName(QStringLiteral("EtiDossier"));
    FEtiDossier->SetRole(TxRoleTexte::rtFaible);
    FEtiDossier->SetMultiligne(true);
    FEtiDossier->SetTexte(ExplicationDossier());
    FBtEssai = BoutonEssai(p, "Essai", 346);
    FBtEssai->OnClick = [this](QObject*) { EssaiDossier(); };
    // Server, sender and name go through ChampChange, which also refreshes the live line on the
    // account page, because the dossier's values show there wherever the user has none.
    for (TZov_Champ* ch : {FChServeur, FChExpediteur, FChNom})
        ch->OnChange = [this](QObject*) { ChampChange(); };
}

// Mirrors the dossier page with a U at the end of each name, but here an empty field has a
// meaning: the value is taken from elsewhere. The hints name the source, and ReglagesEffectifs
// does the merging.
void TxVueMessagerie::ConstruirePageCompte(QWidget* p)
{
    FEtiCompte = xPlacer(new TZov_Etiquette, p, 20, 12, 760, 40);
    FEtiCompte->setObjectName(QStringLiteral("EtiCompte"));
    FEtiCompte->SetRole(TxRoleTexte::rtFaible);
    FEtiCompte->SetMultiligne(true);
    FEtiCompte->SetTexte(Traduire("Vos propres réglages, liés à votre connexion. Laissez vide ce que vous voulez reprendre du "
                                  "dossier : un serveur à vous vient avec son identifiant et son mot de passe ; une adresse à "
                                  "vous part avec votre nom."));
    FChServeurU = Champ(p, "ServeurU", Traduire("Mon serveur d'envoi (SMTP)"), 20, 60, 360, 120,
                        Traduire("Vide : celui du dossier"));
    // The security list shows its code and label (« DOSSIER - (comme le
    // dossier) »): the server field, aligned on the column below, leaves it
    // the room.
    FNbPortU = Port(p, "PortU", 396, 60);
    FNbPortU->SetMessage(Traduire("0 : selon la sécurité"));
    FLsSecuriteU = Choix(p, "SecuriteU", Traduire("Sécurité"), 542, 60, 238);
    xChoixSecurite(FLsSecuriteU, true);
    FChIdentifiantU = Champ(p, "IdentifiantU", Traduire("Mon identifiant"), 20, 136, 360, 120);
    FChMdpU = Champ(p, "MdpU", Traduire("Mon mot de passe"), 396, 136, 384, 100);
    FChMdpU->SetMotDePasse(true);
    FChMdpU->SetMessage(Traduire("Gardé chiffré dans la base"));
    FChExpediteurU = Champ(p, "ExpediteurU", Traduire("Mon adresse d'expéditeur"), 20, 212, 360, 120,
                           Traduire("Vide : l'e-mail de votre compte, sinon celui du dossier"));
    FChNomU = Champ(p, "NomU", Traduire("Mon nom affiché"), 396, 212, 384, 120, Traduire("Vide : le nom de votre compte"));
    FLsCopieU = Choix(p, "CopieU", Traduire("Copie à moi-même"), 20, 288, 360);
    xChoixCopie(FLsCopieU);
    // Holds the live line; its text is set by MajEffectif and not here, since it depends on loaded
    // values.
    FEtiEffectif = xPlacer(new TZov_Etiquette, p, 396, 292, 384, 60);
    FEtiEffectif->setObjectName(QStringLiteral("EtiEffectif"));
    FEtiEffectif->SetRole(TxRoleTexte::rtCorps);
    FEtiEffectif->SetMultiligne(true);
    FBtEssaiCompte = BoutonEssai(p, "EssaiCompte", 364);
    FBtEssaiCompte->OnClick = [this](QObject*) { EssaiCompte(); };
    for (TZov_Champ* ch : {FChServeurU, FChExpediteurU, FChNomU})
        ch->OnChange = [this](QObject*) { ChampChange(); };
}

// Loads on the first activation alone. Coming back to the tab later must not call Ouvrir again, or
// Charger would overwrite what the user has typed and not saved.
void TxVueMessagerie::Activer()
{
    TxVueFiche::Activer();
    if (FCharge)
        return;
    // Set before Ouvrir, so that a second activation during the load returns at once, and so that
    // ChampChange may already refresh the live line.
    FCharge = true;
    Ouvrir(QString());
}

QString TxVueMessagerie::TitreOnglet() { return Traduire("Messagerie"); }

// The key is ignored: there is one set of dossier settings, and the account's are found through
// the session, with id 0 when none is open.
void TxVueMessagerie::Charger(const QString&)
{
    FD = TxMessagerie::LireDossier();
    FU = TxMessagerie::LireUtilisateur(Session().EstOuverte() ? Session().Utilisateur().Id : 0);
    FPeutDossier = Autorise(QStringLiteral("ADMIN.MESSAGERIE"), dModifier);
    FChServeur->SetTexte(FD.Serveur);
    FNbPort->SetValeur(FD.Port);
    // An empty stored security has no entry in the list, so it is shown as SSL; the account's
    // empty one, below, is shown as DOSSIER.
    FLsSecurite->SetValeur(FD.Securite.isEmpty() ? QStringLiteral("SSL") : FD.Securite);
    FChIdentifiant->SetTexte(FD.Identifiant);
    FChMdp->SetTexte(FD.MotDePasse);
    FChExpediteur->SetTexte(FD.Expediteur);
    FChNom->SetTexte(FD.NomExpediteur);
    FCbCopie->SetCoche(FD.CopieExpediteur);
    FChServeurU->SetTexte(FU.Serveur);
    FNbPortU->SetValeur(FU.Port);
    FLsSecuriteU->SetValeur(FU.Securite.isEmpty() ? QStringLiteral("DOSSIER") : FU.Securite);
    FChIdentifiantU->SetTexte(FU.Identifiant);
    FChMdpU->SetTexte(FU.MotDePasse);
    FChExpediteurU->SetTexte(FU.Expediteur);
    FChNomU->SetTexte(FU.NomExpediteur);
    // CopieRenseignee is tested first, because CopieExpediteur says nothing when the user gave no
    // answer: false there would otherwise show as NON.
    FLsCopieU->SetValeur(!FU.CopieRenseignee ? QStringLiteral("DOSSIER")
                                             : (FU.CopieExpediteur ? QStringLiteral("OUI") : QStringLiteral("NON")));
    // The list needs its type spelled out, since the controls are of different classes and share
    // the TZov_ChampBase base. A control added to the dossier page has to join this list, or it
    // stays editable without the right.
    for (TZov_ChampBase* ch : std::initializer_list<TZov_ChampBase*>{FChServeur, FNbPort, FLsSecurite, FChIdentifiant, FChMdp,
                                                                      FChExpediteur, FChNom})
        ch->SetLectureSeule(!FPeutDossier);
    FCbCopie->setEnabled(FPeutDossier);
    // Read only, the page says so where its explanation stood.
    FEtiDossier->SetTexte(FPeutDossier ? ExplicationDossier()
                                       : Traduire("Lecture seule : les réglages du dossier ne se changent qu'avec le droit de "
                                                  "modifier sa messagerie (Administration ▸ Utilisateurs et droits). Les "
                                                  "vôtres se règlent sur la page « Mon compte »."));
    FEtiDossier->SetRole(FPeutDossier ? TxRoleTexte::rtFaible : TxRoleTexte::rtCorps);
    // Last, because it reads the controls back and not FD and FU.
    MajEffectif();
}

// Starts from a copy of FD, so whatever the settings hold that has no control on the page keeps
// its loaded value.
TxReglagesMessagerie TxVueMessagerie::ReglagesDossier() const
{
    TxReglagesMessagerie r = FD;
    r.Serveur = Rogner(FChServeur->Texte());
    r.Port = Arrondi(FNbPort->Valeur());
    r.Securite = FLsSecurite->Valeur();
    r.Identifiant = Rogner(FChIdentifiant->Texte());
    // Not trimmed, unlike the other texts: a space at either end may be part of the password.
    r.MotDePasse = FChMdp->Texte();
    r.Expediteur = Rogner(FChExpediteur->Texte());
    r.NomExpediteur = Rogner(FChNom->Texte());
    r.CopieExpediteur = FCbCopie->Coche();
    // A check box is always an answer, so the dossier's copy setting counts as given even when it
    // is unticked.
    r.CopieRenseignee = true;
    return r;
}

// Starts from blank settings and not from FU. An emptied field therefore comes out empty, which is
// how the user goes back to the dossier's value.
TxReglagesMessagerie TxVueMessagerie::ReglagesCompte() const
{
    TxReglagesMessagerie r;
    r.Serveur = Rogner(FChServeurU->Texte());
    r.Port = Arrondi(FNbPortU->Valeur());
    // The list's DOSSIER code is replaced by an empty string, the form that Charger turns back
    // into DOSSIER.
    r.Securite = FLsSecuriteU->Valeur() == QLatin1String("DOSSIER") ? QString() : FLsSecuriteU->Valeur();
    r.Identifiant = Rogner(FChIdentifiantU->Texte());
    r.MotDePasse = FChMdpU->Texte();
    r.Expediteur = Rogner(FChExpediteurU->Texte());
    r.NomExpediteur = Rogner(FChNomU->Texte());
    const QString copie = FLsCopieU->Valeur();
    r.CopieRenseignee = !copie.isEmpty() && copie != QLatin1String("DOSSIER");
    r.CopieExpediteur = copie == QLatin1String("OUI");
    return r;
}

// The session's e-mail and name are passed along as further sources for the sender; with no open
// session they are empty strings and not read at all.
TxReglagesMessagerie TxVueMessagerie::ReglagesEffectifs() const
{
    const bool ouverte = Session().EstOuverte();
    return TxMessagerie::Combiner(ReglagesDossier(), ReglagesCompte(), ouverte ? Session().Utilisateur().Email : QString(),
                                  ouverte ? Session().Utilisateur().Nom : QString());
}

void TxVueMessagerie::MajEffectif() { FEtiEffectif->SetTexte(TexteEffectif(ReglagesEffectifs(), ReglagesCompte().ServeurRenseigne())); }

// Marks the form as modified in every case, but leaves the live line alone until the first load
// has begun, since the controls hold nothing meaningful before that.
void TxVueMessagerie::ChampChange()
{
    MarquerModifiee();
    if (FCharge)
        MajEffectif();
}

// Stops at the first refusal, which marks the field and moves the focus to it, so the order below
// is the order in which the user meets the messages.
bool TxVueMessagerie::Valider()
{
    auto refuser = [](TZov_ChampBase* c, const QString& texte) {
        c->Refuser(texte);
        c->Focaliser();
        return false;
    };
    const auto portValide = [](int p) { return p >= 1 && p <= 65535; };
    // Without the right the dossier fields are read only: a refusal there would block the user's
    // own settings over a value they can't correct.
    if (FPeutDossier) {
        // Zero is refused here but accepted on the account page, where it leaves the port to the
        // security. For example, 0 stops the save on this page and passes below.
        if (!portValide(Arrondi(FNbPort->Valeur())))
            return refuser(FNbPort, Traduire("Un port de 1 à 65535"));
        const QString exp = Rogner(FChExpediteur->Texte());
        if (!exp.isEmpty() && !TxMessagerie::AdresseValide(exp))
            return refuser(FChExpediteur, MessageAdresse());
        // With both server and sender empty the dossier is simply not set up yet, and that may be
        // saved.
        if (!Rogner(FChServeur->Texte()).isEmpty() && exp.isEmpty())
            return refuser(FChExpediteur, Traduire("Un serveur sans expéditeur ne peut rien envoyer"));
    }
    const int portU = Arrondi(FNbPortU->Valeur());
    if (portU != 0 && !portValide(portU))
        return refuser(FNbPortU, Traduire("Un port de 1 à 65535"));
    const QString expU = Rogner(FChExpediteurU->Texte());
    if (!expU.isEmpty() && !TxMessagerie::AdresseValide(expU))
        return refuser(FChExpediteurU, MessageAdresse());
    // Identifier, password, port and security go with a server of one's own. With the server
    // empty, a port of 587 is refused and the focus goes to the server field, whereas a sender or
    // a name alone passes.
    if (Rogner(FChServeurU->Texte()).isEmpty()
        && (!Rogner(FChIdentifiantU->Texte()).isEmpty() || !FChMdpU->Texte().isEmpty() || portU > 0
            || FLsSecuriteU->Valeur() != QLatin1String("DOSSIER")))
        return refuser(FChServeurU, Traduire("Renseignez d'abord votre serveur : sans lui, identifiant, mot de passe, port et "
                                             "sécurité sont ceux du dossier"));
    return true;
}

// The controls are read once, before the transaction, so both writes use the same picture of the
// screen. FD and FU change after it, so an exception leaving the transaction finds them as they
// were.
QString TxVueMessagerie::Ecrire()
{
    const TxReglagesMessagerie d = ReglagesDossier(), u = ReglagesCompte();
    const int32_t id = Session().EstOuverte() ? Session().Utilisateur().Id : 0;
    // One transaction: a refused account leaves the dossier as it was.
    Connexion().DansTransaction([&] {
        // Without the modify right the dossier's values are not written at all, though
        // ReglagesDossier has read them.
        if (FPeutDossier) {
            // The dossier's server, not one's own settings: its own right.
            const TxDroitEnVigueur dossier(QStringLiteral("ADMIN.MESSAGERIE"), dModifier);
            TxMessagerie::EnregistrerDossier(d);
        }
        TxMessagerie::EnregistrerUtilisateur(id, u);
    });
    // The dossier is read back from the database, while the account simply takes the values just
    // written.
    if (FPeutDossier)
        FD = TxMessagerie::LireDossier();
    FU = u;
    // A fixed key, the same number that CibleHistorique gives; Charger doesn't look at it.
    return QStringLiteral("1");
}

// Tries the values on screen without saving them and without going through Valider. That is why a
// port of 0 is replaced here by PortSsl and an empty security by SSL.
void TxVueMessagerie::EssaiDossier()
{
    TxReglagesMessagerie r = ReglagesDossier();
    if (r.Port <= 0)
        r.Port = TxMessagerie::PortSsl;
    if (r.Securite.isEmpty())
        r.Securite = QStringLiteral("SSL");
    r.CopieRenseignee = true;
    EnvoyerEssai(r);
}

// Uses the merged settings, so the test takes the route that the user's real messages would: a
// user with no server of their own tests the dossier's.
void TxVueMessagerie::EssaiCompte() { EnvoyerEssai(ReglagesEffectifs()); }

// The message is addressed to its own sender, so one mailbox is enough for the test. With no
// sender, the recipient list starts empty.
void TxVueMessagerie::EnvoyerEssai(const TxReglagesMessagerie& reglages)
{
    TxCourriel c;
    if (!Rogner(reglages.Expediteur).isEmpty())
        c.Destinataires << Rogner(reglages.Expediteur);
    c.Objet = Traduire("Essai de la messagerie de Zov Rorade");
    // The placeholders are filled in order: server, port, security, date. The line breaks stay
    // outside the translated pieces, and a translation must keep its placeholders in number and
    // order. The quotes in the date pattern make "à" plain text.
    c.Texte = Format(Traduire("Ce message confirme les réglages de la messagerie de Zov Rorade.") + QStringLiteral("\r\n\r\n")
                         + Traduire("Serveur %s, port %d, sécurité %s.") + QStringLiteral("\r\n") + Traduire("Envoyé le %s."),
                     {reglages.Serveur, reglages.Port, SecuriteCourte(reglages.Securite),
                      QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy 'à' hh:mm"))});
    // The sends' panel says when it has left, or why not.
    xSaisirCourriel(reglages, c, window(), {}, [](const TxIssueCourriel& issue) {
        if (issue.Envoye)
            NoterEnvoi(Traduire("Le message d'essai est parti. Vérifiez votre boîte de réception."));
    });
}

// The settings have no row of their own to point at from the form, so the history is always asked
// for under id 1.
bool TxVueMessagerie::CibleHistorique(QString& table, int64_t& id)
{
    table = QStringLiteral("MESSAGERIE");
    id = 1;
    return true;
}

// Reads FD, so the title follows the saved server and doesn't move while another one is being
// typed.
QString TxVueMessagerie::TitreFiche()
{
    return FD.Serveur.isEmpty() ? Traduire("Messagerie à régler") : Format(Traduire("Messagerie - %s"), {FD.Serveur});
}

// Three cases: no server invites the user to set one, server and sender give the full sentence,
// and a server without a sender leaves the subtitle empty.
QString TxVueMessagerie::SousTitreFiche()
{
    if (FD.Serveur.isEmpty())
        return Traduire("Le dossier n'a pas encore de serveur d'envoi : renseignez-le, ou réglez votre compte.");
    if (!FD.Expediteur.isEmpty())
        return Format(Traduire("Le dossier envoie depuis %s par %s, port %d (%s)."),
                      {FD.De(), FD.Serveur, FD.Port, SecuriteDuTitre(FD.Securite)});
    return {};
}

TxObjet TxVueMessagerie::Designation() { return TxObjet::La(Traduire("messagerie")); }

} // namespace zov
