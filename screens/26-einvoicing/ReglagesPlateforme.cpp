// The platform settings dialog: a loop of passes over working settings, so
// that what the user typed survives a test or a link; the stored secret is
// never shown.
#include "screens/26-einvoicing/ReglagesPlateforme.h"
#include "core/Types.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "einvoice/JournalPlateforme.h"
#include "einvoice/Plateformes.h"
#include "platform/rtl/Exception.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <memory>

namespace zov {

namespace {

// The modal results of the settings dialog. cAnnuler has no case in the switch of
// xReglerPlateforme: it falls into the default branch with any other code, which ends the loop.
enum : int { cEnregistrer = 1, cAnnuler = 2, cTester = 109, cRelier = 110, cDelier = 111 };

// Keys of the platform list, not all of them stored codes. "SUPERPDP:ACCORD" and "AFNOR:" plus a
// name exist only in the list: xReglerPlateforme builds them from the settings before the first
// pass and turns them back into Code and ModeAcces after each one. "MANUEL" is stored as it is.
const QString Manuel = QStringLiteral("MANUEL");
const QString ChoixAccord = QStringLiteral("SUPERPDP:ACCORD");
// The colon matters: the plain "AFNOR" entry, whose addresses the user types, does not start with
// this prefix, so startsWith picks out the known platforms alone.
const QString PrefixeAfnor = QStringLiteral("AFNOR:");

TZov_Champ* Champ(QWidget* f, const char* nom, const QString& titre, int longueur, const QString& texte, int x, int y, int l)
{
    auto* c = new TZov_Champ(f);
    c->setObjectName(QLatin1String(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetTexte(texte);
    xPlacer(c, f, x, y, l, 55);
    return c;
}

TZov_Case* Case(QWidget* f, const char* nom, const QString& libelle, bool coche, int x, int y)
{
    auto* c = new TZov_Case(f);
    c->setObjectName(QLatin1String(nom));
    c->SetLibelle(libelle);
    c->SetCoche(coche);
    xPlacer(c, f, x, y, 600, 24);
    return c;
}

// The code becomes the button's modal result, so a click closes the dialog and MontrerModal
// returns it to the switch of xReglerPlateforme.
TZov_Bouton* Bouton(QWidget* f, const char* nom, const QString& libelle, int x, int y, int l, TxGenreBouton genre, int code)
{
    TZov_Bouton* b = AjouterBouton(f, libelle, x, y, l, genre);
    b->setObjectName(QLatin1String(nom));
    b->SetModalResult(code);
    return b;
}

// Reads the stored settings without their secret. ASecret is left as read and is then the one sign
// that a secret is stored; code that needs the secret itself has to call TxPlateformes::Lire
// again.
void Lire(TxReglagesPlateforme& r)
{
    r = TxPlateformes::Lire();
    r.Secret.clear();
}

} // namespace

// Takes a key of the platform list, not a stored code. The last return serves "MANUEL" and would
// also serve an unknown key.
QString AidePlateforme(const QString& choix)
{
    if (choix == ChoixAccord)
        return Traduire("Le plus simple : SUPER PDP s'ouvre dans votre navigateur, vous vous y connectez (ou vous y inscrivez "
                        "votre entreprise, avec la vérification de votre identité), puis vous donnez votre accord à Zov Rorade. "
                        "Ni application à créer, ni secret à recopier ; l'accès se renouvelle seul.");
    if (choix == QLatin1String("SUPERPDP"))
        return Traduire("Chez SUPER PDP : Applications > Nouvelle application, rattachée à votre entreprise, type "
                        "« Confidentielle », sans URL de redirection. Collez ici l'identifiant et le secret qu'elle affiche. Le "
                        "secret est chiffré dans la base du dossier ; il ne s'affiche plus.");
    // mid() drops the six characters of the prefix, so "AFNOR:Abc" puts "Abc" in the sentence.
    if (choix.startsWith(PrefixeAfnor))
        return Format(Traduire("L'API AFNOR (norme XP Z12-013) de %s : ses adresses sont connues de Zov Rorade. L'identifiant et "
                               "le secret sont ceux de l'application créée chez elle. Par cette API, le contrôle sans envoi et la "
                               "déclaration d'encaissement ne se font pas depuis Zov Rorade."),
                      {choix.mid(PrefixeAfnor.size())});
    if (choix == QLatin1String("AFNOR"))
        return Traduire("Votre plateforme vous donne, avec l'identifiant et le secret de votre application, les adresses de son "
                        "API AFNOR (norme XP Z12-013) : le service des flux, celui de l'annuaire, et l'adresse du jeton. Le "
                        "secret est chiffré dans la base du dossier ; il ne s'affiche plus.");
    return Traduire("Le fichier s'enregistre, et vous le déposez sur le portail de votre plateforme, quelle qu'elle soit. Ni "
                    "identifiant ni secret. Mais l'annuaire ne se lit pas : pour le lire, choisissez votre plateforme et cochez "
                    "« Déposer les factures à la main ».");
}

// The dialog is the QObject parent, so this object is destroyed with it at the end of each pass
// and needs no delete.
TxChoixPlateforme::TxChoixPlateforme(TxFenetreDialogue* fenetre) : QObject(fenetre), Fenetre(fenetre)
{
    setObjectName(QStringLiteral("ChoixPlateforme"));
}

// Lays the dialog out again for the chosen entry by showing, hiding and shifting widgets that
// already exist. Liste and Aide are used without a null test, so both must be set before the first
// call; DepotMain, Derniere and the buttons may be missing.
void TxChoixPlateforme::Choisir(QObject*)
{
    const QString c = Liste->Valeur();
    // Extra height below the common fields: 36 for the manual deposit box, plus 210 for the three
    // rows of AFNOR fields, 70 each. "MANUEL" gives 0, "SUPERPDP" or a known AFNOR platform 36,
    // and "AFNOR" 246, which makes the dialog 560, 596 or 806 high before scaling.
    const int e = (c != Manuel ? 36 : 0) + (c == QLatin1String("AFNOR") ? 210 : 0);
    const int ppp = PixelsParPouce(Fenetre);
    auto montrer = [](const QVector<QPointer<QWidget>>& ws, bool v) {
        for (QWidget* w : ws)
            if (w)
                w->setVisible(v);
    };
    if (DepotMain)
        DepotMain->setVisible(c != Manuel);
    montrer(Adresses, c == QLatin1String("AFNOR"));
    // The identifier fields and the agreement widgets occupy the same area of the dialog, from y =
    // 134 down. These two conditions exclude each other, so they never overlap; with "MANUEL" the
    // area stays empty.
    montrer(Identifiants, c != ChoixAccord && c != Manuel);
    montrer(Accord, c == ChoixAccord);
    // Positions are computed from the base values and not from the current ones, so going back and
    // forth between entries does not make the widgets drift. The x is kept because it is already
    // scaled.
    Aide->move(Aide->x(), Echelle(274 + e, ppp));
    Aide->SetTexte(AidePlateforme(c));
    // Must follow SetTexte: the help texts differ in length, and the height depends on the one
    // just set.
    Aide->AjusterHauteur();
    if (Derniere)
        Derniere->move(Derniere->x(), Echelle(350 + e, ppp));
    for (QWidget* b : Boutons)
        if (b)
            b->move(b->x(), Echelle(496 + e, ppp));
    Fenetre->setFixedHeight(Echelle(560 + e, ppp));
}

// Returns true when the stored settings changed: on a save, or on leaving after a link or an
// unlink, since those two are written at once. False means nothing was changed, the right was
// refused or the first read failed.
bool xReglerPlateforme(const QString& cle)
{
    if (!ExigerDroit(cle, dModifier))
        return false;
    TxReglagesPlateforme w;
    try {
        Lire(w);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("réglages de la plateforme"))));
        return false;
    }
    // Finds the list entry that matches the stored settings. An AFNOR platform is recognised by
    // the address of its flow service: a known one gives "AFNOR:" plus its name, another stays on
    // "AFNOR". SUPER PDP reached by agreement has the same Code as with an identifier, so
    // EstAccord has to decide last.
    QString choix = w.Code;
    if (w.EstAfnor()) {
        const QString nom = NomPlateformeAfnorConnue(w.UrlFlux);
        if (!nom.isEmpty())
            choix = PrefixeAfnor + nom;
    }
    if (w.EstAccord())
        choix = ChoixAccord;
    // These live outside the loop because the dialog is rebuilt at each pass. resultat remembers a
    // link or unlink already stored, so that Cancel afterwards still reports a change.
    bool resultat = false, emissionSeule = false, depotMain = w.DepotALaMain;
    // Read once, so the names offered in the list are the same ones looked up when the choice is
    // converted back.
    const QVector<TxPlateformeAfnorConnue> connues = PlateformesAfnorConnues();

    // One pass builds the dialog from w, choix and the two flags, shows it, copies the entries
    // back and then acts on the button. A break inside the switch leads to a new pass with the
    // entries kept; only a return leaves the loop.
    for (;;) {
        std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Plateforme de facturation électronique"), 640, 560));
        f->setObjectName(QStringLiteral("DialoguePlateforme"));
        auto* choixPl = new TxChoixPlateforme(f.get());
        QWidget* d = f.get();
        AjouterEtiquette(d,
                         Traduire("Comment les factures de ce dossier partent : déposées à la main sur le portail de votre "
                                  "plateforme, ou envoyées par une API - celle de SUPER PDP, ou l'API AFNOR, que la plupart des "
                                  "plateformes proposent."),
                         20, 12, 600, TxRoleTexte::rtCorps);
        auto* liste = new TZov_ListeDeroulante(d);
        liste->setObjectName(QStringLiteral("LsPlateforme"));
        liste->SetTitre(Traduire("Plateforme"));
        liste->SetAvecVide(false);
        liste->SetAvecCode(false);
        liste->Ajouter(Manuel, Traduire("Dépôt à la main (toute plateforme)"));
        liste->Ajouter(ChoixAccord, Traduire("SUPER PDP, accord en un clic (recommandé)"));
        liste->Ajouter(QStringLiteral("SUPERPDP"), Traduire("SUPER PDP, identifiant et secret de votre application"));
        for (const TxPlateformeAfnorConnue& p : connues)
            liste->Ajouter(PrefixeAfnor + p.Nom, Format(Traduire("%s, par l'API AFNOR"), {p.Nom}));
        liste->Ajouter(QStringLiteral("AFNOR"), Traduire("Autre plateforme, par l'API AFNOR"));
        liste->SetValeur(choix);
        xPlacer(liste, d, 20, 64, 290, 55);
        auto* env = new TZov_ListeDeroulante(d);
        env->setObjectName(QStringLiteral("LsEnvironnement"));
        env->SetTitre(Traduire("Environnement"));
        env->SetAvecVide(false);
        env->SetAvecCode(false);
        env->Ajouter(QStringLiteral("BAC_A_SABLE"), Traduire("Bac à sable (essais)"));
        env->Ajouter(QStringLiteral("PRODUCTION"), Traduire("Production (vraies factures)"));
        env->SetValeur(w.Environnement);
        xPlacer(env, d, 330, 64, 290, 55);

        // Under an agreement, ClientId is the one supplied by ClientAccord and not something the
        // user typed, so the field starts empty should they switch to an identifier and secret.
        TZov_Champ* clientId = Champ(d, "ChClientId", Traduire("Identifiant de l'application (client_id)"), 100,
                                     w.EstAccord() ? QString() : w.ClientId, 20, 134, 600);
        // w.Secret holds only what was typed in an earlier pass, never the stored secret, because
        // Lire clears it. The title is what tells the user that one exists and that an empty field
        // keeps it.
        TZov_Champ* secret = Champ(d, "ChSecret",
                                   w.ASecret ? Traduire("Secret de l'application (client_secret) : enregistré, vide pour le garder")
                                             : Traduire("Secret de l'application (client_secret)"),
                                   200, w.Secret, 20, 204, 600);
        secret->SetMotDePasse(true);
        choixPl->Identifiants = {clientId, secret};

        // Both tests are needed: the agreement may be the chosen mode before any link exists. The
        // state comes from w, so a link or unlink appears in the next pass, after Lire(w).
        const bool relie = w.EstAccord() && w.Relie;
        TZov_Etiquette* lien = nullptr;
        if (relie) {
            lien = AjouterEtiquette(d,
                                    !w.RelieLe.EstVide()
                                        ? Format(Traduire("✓ Relié à SUPER PDP le %s à %s : %s."),
                                                 {JourFe(w.RelieLe), w.RelieLe.VersDateHeure().toString(QStringLiteral("HH:mm")),
                                                  w.Entreprise})
                                        : Format(Traduire("✓ Relié à SUPER PDP : %s."), {w.Entreprise}),
                                    20, 134, 600, TxRoleTexte::rtTitre);
            lien->SetCouleur(Couleurs().Succes);
        } else {
            lien = AjouterEtiquette(d, Traduire("Pas encore relié : « Relier à SUPER PDP… » ouvre la page d'accord dans votre navigateur."),
                                    20, 134, 600, TxRoleTexte::rtCorps);
        }
        lien->setObjectName(QStringLiteral("EtiLien"));
        TZov_Case* seule = Case(d, "CsEmissionSeule",
                                Traduire("Émission seule : ne pas proposer l'inscription pour recevoir (la réception reste où "
                                         "elle est)"),
                                emissionSeule, 20, 176);
        TZov_Bouton* relier = Bouton(d, "BtnRelier", relie ? Traduire("Relier de nouveau…") : Traduire("Relier à SUPER PDP…"), 20,
                                     214, 200, TxGenreBouton::gbPrimaire, cRelier);
        // The group is shown or hidden as a whole by Choisir. The unlink button joins it only when
        // there is a link to remove.
        choixPl->Accord = {lien, seule, relier};
        if (relie)
            choixPl->Accord << Bouton(d, "BtnDelier", Traduire("Délier"), 236, 214, 110, TxGenreBouton::gbSecondaire, cDelier);

        TZov_Case* aLaMain =
            Case(d, "CsDepotMain", Traduire("Déposer les factures à la main (la plateforme ne sert qu'à lire l'annuaire)"), depotMain,
                 20, 274);
        choixPl->DepotMain = aLaMain;
        // A known platform also has the AFNOR code, so its name and addresses fill these fields
        // while they are hidden. Switching to the "AFNOR" entry then starts from those values
        // instead of blanks.
        const bool afnor = w.EstAfnor();
        TZov_Champ* nom = Champ(d, "ChNom", Traduire("Nom de la plateforme"), 60, afnor ? w.Nom : QString(), 20, 310, 290);
        TZov_Champ* jeton =
            Champ(d, "ChUrlJeton", Traduire("Adresse du jeton (OAuth2)"), 250, afnor ? w.UrlJeton : QString(), 330, 310, 290);
        TZov_Champ* urlFlux = Champ(d, "ChUrlFlux", Traduire("Adresse du service des flux (API AFNOR)"), 250,
                                    afnor ? w.UrlFlux : QString(), 20, 380, 600);
        TZov_Champ* annuaire = Champ(d, "ChUrlAnnuaire", Traduire("Adresse du service de l'annuaire (API AFNOR)"), 250,
                                     afnor ? w.UrlAnnuaire : QString(), 20, 450, 600);
        choixPl->Adresses = {nom, jeton, urlFlux, annuaire};

        choixPl->Aide = AjouterEtiquette(d, QString(), 20, 274, 600, TxRoleTexte::rtFaible);
        choixPl->Aide->setObjectName(QStringLiteral("EtiAide"));
        // Filled by the stored settings or by a successful test in an earlier pass. Without a
        // company name the label is not created, hence the null test in Choisir.
        if (!w.Entreprise.isEmpty()) {
            choixPl->Derniere =
                AjouterEtiquette(d, Format(Traduire("Dernière connexion réussie : %s."), {w.Entreprise}), 20, 350, 600,
                                 TxRoleTexte::rtFaible);
            choixPl->Derniere->setObjectName(QStringLiteral("EtiDerniere"));
        }
        // The y of 496 is the position for "MANUEL"; Choisir moves the row down for the other
        // entries.
        choixPl->Boutons = {Bouton(d, "BtnAnnuler", Traduire("Annuler"), 20, 496, 110, TxGenreBouton::gbSecondaire, cAnnuler),
                            Bouton(d, "BtnTester", Traduire("Tester la connexion"), 280, 496, 170, TxGenreBouton::gbSecondaire,
                                   cTester),
                            Bouton(d, "BtnEnregistrer", Traduire("Enregistrer"), 470, 496, 150, TxGenreBouton::gbPrimaire,
                                   cEnregistrer)};
        choixPl->Liste = liste;
        // The handler may capture the raw pointer because choixPl and the list both belong to the
        // dialog and die with it.
        liste->OnSelection = [choixPl](QObject* s) { choixPl->Choisir(s); };
        // Gives the first layout for the current choice. It has to come after every widget is
        // attached, or those attached later would keep their creation position and visibility.
        choixPl->Choisir();

        const int code = MontrerModal(f.get());

        // The entries go back into the working settings, whatever the button.
        choix = liste->Valeur();
        emissionSeule = seule->Coche();
        depotMain = aLaMain->Coche();
        w.DepotALaMain = depotMain;
        // Default access mode, replaced just below when the agreement is chosen. Without this
        // reset, moving from the agreement to an identifier would keep the former mode in w.
        w.ModeAcces = QStringLiteral("IDENTIFIANTS");
        w.Environnement = env->Valeur();
        w.ClientId = Rogner(clientId->Texte());
        w.Secret = Rogner(secret->Texte());
        if (choix == ChoixAccord) {
            w.Code = QStringLiteral("SUPERPDP");
            w.ModeAcces = QStringLiteral("AUTORISATION");
            // The client identifier of the agreement depends on the environment, so it is taken
            // again after the environment has been read. Whatever was typed as identifier or
            // secret is dropped.
            w.ClientId = TxPlateformes::ClientAccord(w.Environnement);
            w.Secret.clear();
        } else if (choix.startsWith(PrefixeAfnor)) {
            // A known platform brings its own name and three addresses; the hidden fields are not
            // read. The list key is rebuilt for each one to find the match, for instance "AFNOR:"
            // + "Abc" against the choice "AFNOR:Abc".
            w.Code = QStringLiteral("AFNOR");
            for (const TxPlateformeAfnorConnue& p : connues)
                if (PrefixeAfnor + p.Nom == choix) {
                    w.Nom = p.Nom;
                    w.UrlFlux = p.UrlFlux;
                    w.UrlAnnuaire = p.UrlAnnuaire;
                    w.UrlJeton = p.UrlJeton;
                }
        } else {
            // The remaining entries, "MANUEL", "SUPERPDP" and "AFNOR", are stored codes already.
            // The address fields are read for all three, though only "AFNOR" shows them.
            w.Code = choix;
            w.Nom = Rogner(nom->Texte());
            w.UrlFlux = Rogner(urlFlux->Texte());
            w.UrlAnnuaire = Rogner(annuaire->Texte());
            w.UrlJeton = Rogner(jeton->Texte());
        }
        // Closes the dialog before any message or other window opens. Its widgets are gone from
        // here on, so each entry must have been copied before this point.
        f.reset();

        switch (code) {
        case cEnregistrer:
            try {
                if (w.EstAccord()) {
                    // The link is checked in the stored settings, not in w: choosing the agreement
                    // in the list sets w's mode even when no link was ever made.
                    const TxReglagesPlateforme stocke = TxPlateformes::Lire();
                    if (!stocke.EstAccord() || !stocke.Relie) {
                        Alerter(TraduirePhrase("Reliez d'abord le dossier : « Relier à SUPER PDP… »."));
                        break;
                    }
                    // An agreement holds for one environment. Refusing the question goes back to
                    // the dialog with the new environment still selected.
                    if (stocke.Environnement != w.Environnement
                        && !Confirmer(TraduirePhrase("L'accord a été donné pour l'autre environnement : changer d'environnement le "
                                               "retire, et il faudra relier de nouveau. Continuer ?"),
                                      {}, TxGenreBouton::gbDanger))
                        break;
                } else if (w.EstApi() && (w.ClientId.isEmpty() || (w.Secret.isEmpty() && !w.ASecret))) {
                    Alerter(Format(Traduire("%s demande l'identifiant et le secret de l'application."), {w.NomPlateforme()}));
                    break;
                }
                if (w.EstAfnor()
                    && (w.Nom.isEmpty() || !w.UrlFlux.startsWith(QLatin1String("https://"))
                        || !w.UrlAnnuaire.startsWith(QLatin1String("https://"))
                        || !w.UrlJeton.startsWith(QLatin1String("https://")))) {
                    Alerter(TraduirePhrase("L'API AFNOR demande le nom de la plateforme et ses trois adresses (flux, annuaire, jeton), "
                                     "chacune en https://, telles que votre plateforme les donne."));
                    break;
                }
                // The row version is read again just before the save, so it is the one stored now
                // and not the one from the opening of the dialog.
                w.VersionLigne = TxPlateformes::Lire().VersionLigne;
                TxPlateformes::Enregistrer(w);
                return true;
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("réglages de la plateforme"))));
            }
            break;
        case cTester:
            try {
                // The test runs on a copy, so a stored secret borrowed for it never gets into w,
                // which feeds the secret field of the next pass.
                TxReglagesPlateforme copie = w;
                if (w.EstAccord()) {
                    // An agreement is tested with the stored settings, because the link lives
                    // there. It counts only if it was given for the environment now selected.
                    copie = TxPlateformes::Lire();
                    if (!copie.EstAccord() || !copie.Relie || copie.Environnement != w.Environnement) {
                        Alerter(TraduirePhrase("Le dossier n'est pas encore relié pour cet environnement : « Relier à SUPER PDP… »."));
                        break;
                    }
                } else if (copie.Secret.isEmpty()) {
                    copie.Secret = TxPlateformes::Lire().Secret;
                }
                const QString entreprise = TxPlateformes::Tester(copie);
                // Shown as the last successful connection in the next pass; the test itself saves
                // nothing here.
                w.Entreprise = entreprise;
                Informer(Format(Traduire("Connexion réussie : %s."), {entreprise}));
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(Traduire("Le test"), TxObjet::La(Traduire("connexion"))));
            }
            break;
        case cRelier:
            // The link is stored by the call, before any click on Save. w is then read again to
            // pick up the new state, which replaces the other entries; the manual deposit choice
            // is put back from the local flag since it may not be saved yet.
            if (xRelierParAccord(w.Environnement, emissionSeule)) {
                resultat = true;
                try {
                    Lire(w);
                } catch (const std::exception& e) {
                    MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("réglages de la plateforme"))));
                }
                w.DepotALaMain = depotMain;
                choix = ChoixAccord;
            }
            break;
        case cDelier:
            if (Confirmer(TraduirePhrase("Retirer l'accord donné à SUPER PDP ? Les factures de ce dossier ne pourront plus partir avant "
                                   "un nouvel accord."),
                          {}, TxGenreBouton::gbDanger))
                try {
                    TxPlateformes::Delier();
                    // Set before the new read: if that read fails, the agreement has still been
                    // removed and the caller must know it. choix does not change, so the next pass
                    // offers to link again.
                    resultat = true;
                    Lire(w);
                } catch (const std::exception& e) {
                    MontrerException(e, {}, EchecDe(Traduire("Le retrait"), TxObjet::L(Traduire("accord"))));
                }
            break;
        default:
            return resultat;
        }
    }
}

// Ties a pending agreement to the window that waits for it. The window owns this object, but the
// agreement is only borrowed and must outlive the window.
TxSuiviAccord::TxSuiviAccord(TxAttenteAccord* attente, TxFenetreDialogue* fenetre)
    : QObject(fenetre), Attente(attente), Fenetre(fenetre)
{
    setObjectName(QStringLiteral("SuiviAccord"));
}

// Called by the timer. Any end of the wait closes the window with mrOk, a refusal or a failure
// included, so mrOk means only that there is an outcome to read in Etat().
void TxSuiviAccord::Tic()
{
    if (Attente->Etat() != eaEnCours)
        Fenetre->done(mrOk);
}

void TxSuiviAccord::Rouvrir()
{
    Attente->RouvrirPage();
    JournaliserPlateforme(QStringLiteral("page d'accord rouverte"));
}

// The log records that the address was copied, not the address itself.
void TxSuiviAccord::Copier()
{
    QGuiApplication::clipboard()->setText(Attente->UrlPage());
    JournaliserPlateforme(QStringLiteral("adresse de la page d'accord copiée"));
}

// Runs the whole agreement: prepares the request, starts the wait, shows a window until the
// browser answers or the user cancels, then makes the link. Returns true only once RelierParAccord
// has succeeded; errors are shown here, so the caller has nothing to report.
bool xRelierParAccord(const QString& environnement, bool emissionSeule)
{
    // Declared before the dialog so that it is destroyed after it: the follow-up object and its
    // timer use this pointer while the window exists.
    std::unique_ptr<TxAttenteAccord> attente;
    try {
        attente = std::make_unique<TxAttenteAccord>(TxPlateformes::DemandeAccord(environnement, emissionSeule));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La demande"), TxObjet::L(Traduire("accord"))));
        return false;
    }
    try {
        attente->Demarrer();
        JournaliserPlateforme(Format(QStringLiteral("page d'accord ouverte (%s), retour attendu sur le port %d"),
                                     {environnement, attente->Port()}));
    } catch (const std::exception& e) {
        JournaliserPlateforme(PhraseAvecRaison(QStringLiteral("page d'accord"), TexteException(e)));
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("page d'accord"))));
        return false;
    }
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Relier à SUPER PDP"), 600, 300));
    f->setObjectName(QStringLiteral("FenetreSuiviAccord"));
    auto* suivi = new TxSuiviAccord(attente.get(), f.get());
    AjouterEtiquette(f.get(), Traduire("La page de SUPER PDP vient de s'ouvrir dans votre navigateur."), 20, 16, 560,
                     TxRoleTexte::rtTitre);
    AjouterEtiquette(f.get(),
                     Traduire("Connectez-vous, ou inscrivez votre entreprise (SUPER PDP vérifie alors votre identité), "
                              "choisissez-la, puis donnez votre accord. Cette fenêtre se fermera d'elle-même quand le navigateur "
                              "rendra la main."),
                     20, 56, 560, TxRoleTexte::rtCorps);
    AjouterEtiquette(f.get(),
                     Traduire("La page ne s'est pas ouverte, ou vous l'avez fermée ? Rouvrez-la ; ou copiez son adresse pour la "
                              "coller dans votre navigateur."),
                     20, 150, 560, TxRoleTexte::rtFaible);
    // The one button with a modal result. The two others only run their handler, and mrOk comes
    // from Tic alone.
    AjouterBouton(f.get(), Traduire("Annuler"), 20, 236, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Copier l'adresse"), 240, 236, 160, TxGenreBouton::gbSecondaire)->OnClick =
        [suivi](QObject*) { suivi->Copier(); };
    AjouterBouton(f.get(), Traduire("Rouvrir la page"), 410, 236, 170, TxGenreBouton::gbPrimaire)->OnClick =
        [suivi](QObject*) { suivi->Rouvrir(); };
    // Checks the state every 300 ms, so the window closes within about a third of a second of the
    // answer. With suivi as the context object, Qt drops the connection when suivi is destroyed.
    auto* minuterie = new QTimer(f.get());
    minuterie->setInterval(300);
    QObject::connect(minuterie, &QTimer::timeout, suivi, [suivi] { suivi->Tic(); });
    minuterie->start();
    const int r = MontrerModal(f.get());
    minuterie->stop();
    f.reset();

    // Cancelling wins even if the answer arrived just before the click: the wait is stopped and no
    // link is made.
    if (r != mrOk) {
        attente->Annuler();
        JournaliserPlateforme(QStringLiteral("attente de l'accord annulée"));
        return false;
    }
    bool relie = false;
    switch (attente->Etat()) {
    // Receiving the agreement is not yet being linked: RelierParAccord can still fail, and relie
    // stays false in that case.
    case eaRecu:
        try {
            const QString entreprise = TxPlateformes::RelierParAccord(*attente, environnement);
            Informer(Format(Traduire("Le dossier est relié à SUPER PDP : %s."), {entreprise}));
            relie = true;
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La liaison"), TxObjet::Le(Traduire("dossier à SUPER PDP"))));
        }
        break;
    // Both outcomes carry two texts: Message() goes to the log and Phrase() is shown to the user.
    case eaRefuse:
    case eaEchec:
        JournaliserPlateforme(attente->Message());
        Alerter(attente->Phrase());
        break;
    default:
        break;
    }
    return relie;
}

} // namespace zov
