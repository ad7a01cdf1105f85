/*
 * Runs the VO/VN stock screen: the list with its actions, the box that brings garage vehicles into
 * the stock, and the printing of the police book. The columns depend on what the database offers
 * and on what the user may see, so code that needs an optional column looks it up first. The two
 * boxes only collect choices; the free functions that open them check the input, then save or hand
 * over to printing. Several vehicles enter the stock in one transaction under a single key, which
 * lets a save whose answer was lost be settled before it is tried again.
 */
#include "screens/19-vehicles/ParcVO.h"

#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "screens/19-vehicles/Commun.h"
#include "screens/19-vehicles/VenteVO.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <QDate>

namespace zov {

namespace {
const QString CleParc = QStringLiteral("VOVN.PARC");

// The target and the operator are both plain integers and RegleCouleur takes them in the other
// order, so a swap would compile without a warning.
void AjouterRegle(TxDispositionListe* d, const QString& colonne, int operateur, const QString& valeur, TColor texte, int cible)
{
    d->AjouterRegle(RegleCouleur(colonne, valeur, texte, cible, operateur));
}

TxColonneTableau Colonne(const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite)
{
    TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
    c.Droite = droite;
    return c;
}

// An unset date gives empty text, so its cell stays blank.
QString Date(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

// ---------------------------------------------------------------------------
// The list

TxVueParcVO::TxVueParcVO(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Parc VO/VN"));
    // Called from this constructor so that the virtual calls it makes reach the overrides of this
    // class; during the base constructor they would not.
    Construire();
}

void TxVueParcVO::DefinirColonnes()
{
    // Clearing first lets the columns be defined again without doubling them.
    Source()->ViderColonnes();
    // A column's group says what it depends on: a part of the database, the right to see purchase
    // prices, or nothing for gTous.
    enum Groupe { gTous, gPolice, gVentes, gReserve, gPrixAchat };
    struct Col {
        const char* Cle;
        const char* Titre;
        TxTypeColonne Type;
        int Largeur;
        bool Visible;
        Groupe G;
    };
    // The table is built once and holds the source captions; they are translated in the loop
    // below, each time the columns are defined.
    static const Col colonnes[] = {
        {"IMMATRICULATION", "Immatriculation", tcTexte, 130, true, gTous},
        {"MARQUE", "Marque", tcTexte, 120, true, gTous},
        {"MODELE", "Modèle", tcTexte, 140, true, gTous},
        {"VERSION_MODELE", "Version", tcTexte, 150, false, gTous},
        {"GENRE", "VO/VN", tcTexte, 90, true, gTous},
        {"DATE_MEC", "1re immatriculation", tcDate, 150, true, gTous},
        {"KILOMETRAGE", "Kilométrage", tcEntier, 100, true, gTous},
        {"ENERGIE", "Énergie", tcTexte, 80, false, gTous},
        {"COULEUR", "Couleur", tcTexte, 120, false, gTous},
        {"VIN", "VIN", tcTexte, 180, false, gTous},
        {"NUMERO_PARC", "N° de parc", tcTexte, 100, false, gTous},
        {"NUMERO_POLICE", "N° livre de police", tcTexte, 120, true, gPolice},
        {"DATE_ENTREE", "Entré le", tcDate, 100, true, gTous},
        {"JOURS", "Jours", tcEntier, 70, true, gTous},
        {"DATE_SORTIE", "Sorti le", tcDate, 100, false, gTous},
        {"VENDEUR", "Acheté à", tcTexte, 180, false, gTous},
        {"DATE_ACHAT", "Acheté le", tcDate, 100, false, gTous},
        {"KM_ACHAT", "Km à l'achat", tcEntier, 100, false, gTous},
        {"TYPE_TVA", "Type de TVA", tcTexte, 130, false, gTous},
        {"PRIX_ACHAT", "Prix d'achat", tcMontant, 110, false, gPrixAchat},
        {"CESSIONS", "Cessions internes", tcMontant, 120, false, gPrixAchat},
        {"PRIX_REVIENT", "Prix de revient", tcMontant, 120, true, gPrixAchat},
        {"PRIX_VENTE_HT", "Prix de vente HT", tcMontant, 120, false, gTous},
        {"PRIX_VENTE_TTC", "Prix de vente TTC", tcMontant, 130, true, gTous},
        {"TVA_VENTE", "TVA de la vente", tcMontant, 110, false, gTous},
        {"MARGE_PREVUE", "Marge prévue HT", tcMontant, 120, true, gPrixAchat},
        {"ORIGINE", "Origine", tcTexte, 90, false, gVentes},
        {"ACHETEUR", "Acheteur", tcTexte, 180, false, gVentes},
        {"DATE_VENTE", "Vendu le", tcDate, 100, false, gVentes},
        {"NUMERO_VENTE", "Facture de vente", tcTexte, 130, false, gVentes},
        {"KM_VENTE", "Km à la vente", tcEntier, 100, false, gVentes},
        {"NUMERO_REPRISE", "Facture de la reprise", tcTexte, 150, false, gVentes},
        {"COMPTE_VENTE", "Compte de vente", tcTexte, 120, false, gVentes},
        {"RESERVE_POUR", "Réservé pour", tcTexte, 170, true, gReserve},
        {"NUMERO_COMMANDE", "Bon de commande", tcTexte, 130, false, gReserve},
        {"LIVRAISON_PREVUE", "Livraison prévue", tcDate, 110, false, gReserve},
        {"ETIQUETTE_ENERGIE", "Étiquette énergie", tcTexte, 110, false, gReserve},
        {"STATUT", "Statut", tcTexte, 120, true, gTous},
        {"EN_STOCK", "En stock", tcBooleen, 80, true, gTous},
        {"CREE_LE", "Créé le", tcDateHeure, 140, false, gTous},
        {"MODIFIE_LE", "Modifié le", tcDateHeure, 140, false, gTous},
    };
    const bool police = TxParcVO::AvecLivrePolice();
    const bool ventes = TxParcVO::AvecVentes();
    const bool reserve = TxParcVO::AvecReservations();
    // Purchase figures are not defined at all for who may not see them:
    // no column to show, export or filter.
    const bool prixAchat = Session().VoitPrixAchat();
    // A user without the right to purchase prices keeps PRIX_VENTE_HT but gets neither
    // PRIX_REVIENT nor MARGE_PREVUE. The margin belongs to that group because the selling price
    // less the margin would reveal the cost.
    for (const Col& c : colonnes) {
        if ((c.G == gPolice && !police) || (c.G == gVentes && !ventes) || (c.G == gReserve && !reserve)
            || (c.G == gPrixAchat && !prixAchat))
            continue;
        // Captions contain accents and are read as UTF-8, while the keys are plain ASCII. qstrcmp
        // returns 0 on equality, so the last argument is true for the registration alone.
        AjouterColonne(QString::fromLatin1(c.Cle), Traduire(QString::fromUtf8(c.Titre)), c.Type, c.Largeur, c.Visible,
                       qstrcmp(c.Cle, "IMMATRICULATION") == 0);
    }
}

void TxVueParcVO::DispositionStandard()
{
    // The base layout comes first, so that the settings below replace its defaults and not the
    // reverse.
    TxVueFichier::DispositionStandard();
    // The oldest entries come first, which puts the vehicles that have waited longest at the top.
    Source()->DefinirTri({{QStringLiteral("DATE_ENTREE"), stCroissant}});
    Disposition()->Options.ColonnesFigees = 1;
    Disposition()->Options.AvecTotaux = true;
    AjouterRegle(Disposition(), QStringLiteral("EN_STOCK"), orEgal, QStringLiteral("Non"), Couleurs().TexteFaible, crLigne);
    // The margin column does not exist for a user who may not see purchase prices; the rule is
    // added only when there is a column to carry it.
    if (Source()->Colonne(QStringLiteral("MARGE_PREVUE")))
        AjouterRegle(Disposition(), QStringLiteral("MARGE_PREVUE"), orInferieur, QStringLiteral("0"), Couleurs().Danger,
                     crCellule);
    // The list opens on the vehicles in stock. The muted rows set up above show once the user
    // lifts this filter.
    if (TxColonneListe* c = Source()->Colonne(QStringLiteral("EN_STOCK")))
        c->Filtre = Traduire("Oui");
}

QString TxVueParcVO::NomSingulier() { return Traduire("véhicule"); }
QString TxVueParcVO::NomPluriel() { return Traduire("véhicules"); }

void TxVueParcVO::AjouterBoutonsApresNouveau()
{
    AjouterBouton(QStringLiteral("BASCULER"), Traduire("Ajouter un véhicule du garage…"), GlypheVoiture, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("VENDRE"), Traduire("Vendre ce véhicule…"), GlypheVoiture, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("COMPTES"), Traduire("Comptes de vente…"), 0, TxGenreBouton::gbSecondaire);
    AjouterBouton(QStringLiteral("POLICE"), Traduire("Livre de police…"), GlypheImprimer, TxGenreBouton::gbSecondaire);
}

// A key handled here returns true even when the right is refused or no row is chosen: the action
// was recognised. Unknown keys go to the base class.
bool TxVueParcVO::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("BASCULER")) {
        // The right is tested first, so the box does not open without it. A result of 0 means that
        // nothing entered the stock, and the list is not reloaded.
        if (ExigerDroit(CleParc, dCreer) && xBasculerDansLeParc() > 0) {
            Rafraichir();
            // The change is announced under the key of the vehicle form, not of this list, because
            // the vehicles come from the garage side.
            if (SurDonneesChangees)
                SurDonneesChangees(QStringLiteral("VEHICULES.FICHIER.FICHE"));
        }
    } else if (cle == QLatin1String("VENDRE")) {
        // Without a usable current row the id is 0 or less. The user is then asked to choose a
        // vehicle before any right is tested.
        const auto id = int32_t(IdCourant());
        if (id <= 0)
            Informer(TraduirePhrase("Choisissez d'abord le véhicule à vendre dans la liste."));
        else if (ExigerDroit(CleParc, dModifier))
            xVendreVehicule(id);
    } else if (cle == QLatin1String("COMPTES")) {
        if (ExigerDroit(CleParc, dModifier))
            xComptesDeVente();
    } else if (cle == QLatin1String("POLICE")) {
        if (ExigerDroit(CleParc, dImprimer))
            xImprimerLivrePolice(window());
    } else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

bool TxVueParcVO::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCleVehicules(cle);
    // A key that gives no positive id is refused here, before the data layer is asked to delete
    // anything.
    if (id <= 0)
        return false;
    TxParcVO::Supprimer(id);
    return true;
}

// ---------------------------------------------------------------------------
// Garage vehicles into the stock

TxBoiteBascule::TxBoiteBascule()
{
    FVehicules = TxParcVO::VehiculesABasculer();
    // FCoches runs parallel to FVehicules: the same length, one tick per row, the same index.
    // Choisis and Cellule read both with one row number, so neither may be sorted or resized
    // alone.
    FCoches = QVector<bool>(FVehicules.size(), false);

    FForm.reset(CreerFenetreDialogue(Traduire("Ajouter un véhicule du garage au parc VO/VN"), 860, 520));
    TxFenetreDialogue* f = FForm.get();
    const QString aide = Traduire("Les véhicules du garage : ceux dont la fiche n'a pas de client. Cochez ceux que vous mettez "
                                  "dans le parc VO/VN ; leur achat et leurs cessions internes les suivent. Un véhicule de prêt "
                                  "ou de service reste où il est.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, 14, 820, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    // The label is placed again once its text is known, with the height that text needs at a width
    // of 820, and at least 18.
    xPlacer(e, f, 20, 14, 820, std::max(18, HauteurTexte(aide, 820)));

    FTab = xPlacer(new TZov_Tableau(f), f, 20, 62, 820, 394);
    FTab->setObjectName(QStringLiteral("Vehicules"));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucun véhicule du garage à ajouter : tous sont déjà dans le parc VO/VN, ou ont un client."));
    // A user who may not see purchase prices gets no price column at all.
    QVector<TxColonneTableau> colonnes = {Colonne("COCHE", QString(), 36, ceCase, false),
                                          Colonne("IMMAT", Traduire("Immatriculation"), 130, ceFige, false),
                                          Colonne("VEHICULE", Traduire("Véhicule"), 250, ceFige, false),
                                          Colonne("ACHETE_LE", Traduire("Acheté le"), 100, ceFige, false)};
    // The price column is 110 wide. Without it the seller column grows from 170 to 280, so the
    // columns add up to 796 in both cases.
    if (Session().VoitPrixAchat())
        colonnes << Colonne("PRIX", Traduire("Prix d'achat"), 110, ceFige, true);
    colonnes << Colonne("ACHETE_A", Traduire("Acheté à"), Session().VoitPrixAchat() ? 170 : 280, ceFige, false);
    FTab->DefinirColonnes(colonnes);
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    // Only column 0, the tick, accepts a write; returning false refuses any other cell. A cell
    // value of "1" means ticked, as in Cellule, and anything else unticks.
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString&) {
        if (c != 0 || l < 0 || l >= FCoches.size())
            return false;
        FCoches[l] = v == QLatin1String("1");
        MajNombre();
        return true;
    };
    FTab->SetNbLignes(int(FVehicules.size()));

    AjouterEtiquette(f, Traduire("Les mettre dans le parc en"), 20, 474, 190, TxRoleTexte::rtCorps);
    FLsGenre = xPlacer(new TZov_ListeDeroulante(f), f, 214, 470, 160, 24);
    FLsGenre->setObjectName(QStringLiteral("Genre"));
    FLsGenre->SetCompact(true);
    FLsGenre->SetAvecVide(false);
    FLsGenre->SetAvecCode(false);
    FLsGenre->Ajouter(QStringLiteral("VO"), LibelleGenreVO(QStringLiteral("VO")));
    FLsGenre->Ajouter(QStringLiteral("VN"), LibelleGenreVO(QStringLiteral("VN")));
    FLsGenre->ChoisirCode(QStringLiteral("VO"));

    FEtiNombre = AjouterEtiquette(f, QString(), 390, 474, 200, TxRoleTexte::rtFaible);
    AjouterBouton(f, Traduire("Annuler"), 610, 468, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    FBtValider = ToucheEnregistrer(AjouterBouton(f, Traduire("Ajouter"), 730, 468, 110, TxGenreBouton::gbPrimaire));
    FBtValider->SetModalResult(mrOk);
    // This has to wait until the label and the button exist, since it writes to both. Nothing is
    // ticked at the start, so the add button begins disabled.
    MajNombre();
    DemanderAvantAbandon(f);
}

TxBoiteBascule::~TxBoiteBascule() = default;

QString TxBoiteBascule::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FVehicules.size())
        return {};
    if (colonne < 0 || colonne >= FTab->Colonnes().size())
        return {};
    const TxVehiculeABasculer& v = FVehicules[ligne];
    // Cells are matched by key and not by number, because the price column may be absent: the
    // seller is column 5 with it and column 4 without.
    const QString& cle = FTab->Colonnes()[colonne].Cle;
    if (cle == QLatin1String("COCHE"))
        return FCoches[ligne] ? QStringLiteral("1") : QString();
    if (cle == QLatin1String("IMMAT"))
        return v.Immatriculation.isEmpty() ? v.Vin : v.Immatriculation;
    if (cle == QLatin1String("VEHICULE"))
        return v.Designation;
    if (cle == QLatin1String("ACHETE_LE"))
        return Date(v.DateAchat);
    // A price equal to a default Monnaie is shown as an empty cell instead of an amount.
    if (cle == QLatin1String("PRIX"))
        return v.PrixAchat == Monnaie() ? QString() : FormaterMontantSymbole(v.PrixAchat);
    if (cle == QLatin1String("ACHETE_A"))
        return v.AcheteA;
    return {};
}

// Ticks a row from code. The table did not start this change, so it is asked to repaint; the count
// and the button follow as they do after a click.
void TxBoiteBascule::Cocher(int ligne, bool coche)
{
    if (ligne < 0 || ligne >= FCoches.size())
        return;
    FCoches[ligne] = coche;
    FTab->update();
    MajNombre();
}

int TxBoiteBascule::NbCoches() const { return int(std::count(FCoches.begin(), FCoches.end(), true)); }

QString TxBoiteBascule::Genre() const
{
    // Any value other than VN counts as VO, so the result is one of the two codes.
    return FLsGenre->Valeur() == QLatin1String("VN") ? QStringLiteral("VN") : QStringLiteral("VO");
}

// The ids keep the order of the list. This matters to xBasculerDansLeParc, which gives the key of
// the whole entry to the first one.
QVector<int32_t> TxBoiteBascule::Choisis() const
{
    QVector<int32_t> r;
    for (int i = 0; i < FVehicules.size(); ++i)
        if (FCoches[i])
            r << FVehicules[i].Id;
    return r;
}

void TxBoiteBascule::MajNombre()
{
    const int n = NbCoches();
    FEtiNombre->SetTexte(n > 0 ? Format(TraduirePluriel(QStringLiteral("%d véhicule coché"), QStringLiteral("%d véhicules cochés"), n),
                                        {QVariant(n)})
                               : QString());
    // With nothing ticked the box cannot be confirmed by this button; xBasculerDansLeParc still
    // tests for an empty choice.
    FBtValider->setEnabled(n > 0);
}

int xBasculerDansLeParc()
{
    TxBoiteBascule b;
    // An entry whose answer was lost: the box stays, frozen, until the
    // server tells whether it landed; a second press never enters twice.
    // The first row carries the key of the whole entry.
    auto* attente = new TxAttenteEnregistrement(b.Form());
    attente->CleVue = QStringLiteral("VOVN.PARC");
    attente->FermerAuRetour(b.Form());
    attente->OnPasAbouti = [attente] { attente->Dire(TxRechercheEnregistrement::TexteRetour(false)); };
    attente->OnAbouti = [attente](qint64 id) { attente->Dire(TxRechercheEnregistrement::TexteRetour(true, attente->NommerAbouti(id))); };
    // Declared outside the loop because a round can end with fini set. The number returned is then
    // that of the ids sent in an earlier round.
    QVector<int32_t> ids;
    for (;;) {
        bool fini = false;
        const int choix = attente->Choix(b.Form(), [](int c) { return c == mrOk; }, fini);
        if (fini)
            return int(ids.size());
        // A negative choice is no decision by the user, so the loop goes back to waiting with the
        // same box.
        if (choix < 0)
            continue;
        // Leaving the box without confirming returns 0, which tells ExecuterAction that there is
        // nothing to refresh.
        if (choix != mrOk)
            return 0;
        ids = b.Choisis();
        const QString genre = b.Genre();
        if (ids.isEmpty())
            return 0;
        // The first vehicle carries the key of them all.
        attente->Objet = ids.size() == 1
            ? TxObjet::L(Traduire("entrée au parc VO/VN du véhicule"), true)
            : TxObjet::L(Format(Traduire("entrée au parc VO/VN de %d véhicules (le premier : %1)"), {int(ids.size())}), true);
        try {
            // The key surrounds one transaction for all the vehicles. If the third of five throws,
            // the first two are not kept either, and no partial entry is left behind.
            attente->Enregistrer([&](const QString& cle) {
                EnregistrerAvecCle(Connexion(), {QStringLiteral("VOVN_VEHICULES"), QStringLiteral("ID_VOVN"), cle}, [&] {
                    Connexion().DansTransaction([&] {
                        // Only the first vehicle receives the key; the others get an empty one. As
                        // they are all committed together, finding that one row in VOVN_VEHICULES
                        // proves that the whole entry went through.
                        for (int i = 0; i < ids.size(); ++i)
                            TxParcVO::Basculer(ids[i], genre, i == 0 ? cle : QString());
                    });
                });
            });
        } catch (const EValidationIncertaine& e) {
            // The outcome is unknown here, so neither success nor failure is reported. The box
            // stays open and the loop returns to Choix. This handler stands before the general
            // one, which would announce a failure.
            attente->MontrerIncertain(e);
            continue;
        } catch (const std::exception& e) {
            // Here the entry is reported as failed, and 0 tells the caller that nothing was added.
            MontrerException(e, {}, Traduire("L'entrée des véhicules dans le parc VO/VN n'a pas abouti"));
            return 0;
        }
        return int(ids.size());
    }
}

// ---------------------------------------------------------------------------
// The police book

TxBoiteLivrePolice::TxBoiteLivrePolice()
{
    FForm.reset(CreerFenetreDialogue(Traduire("Livre de police"), 540, 250));
    TxFenetreDialogue* f = FForm.get();
    const QString aide = Traduire("Les véhicules entrés dans le parc VO/VN sur la période, par numéro : leur entrée, leur "
                                  "vendeur, leur sortie. Dans l'aperçu, « Paramétrage » choisit la présentation : en liste, "
                                  "ou en fiches.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, 14, 500, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    xPlacer(e, f, 20, 14, 500, std::max(18, HauteurTexte(aide, 500)));

    const QDate jour = JourCourant();
    AjouterEtiquette(f, Traduire("Entrés du"), 20, 86, 80, TxRoleTexte::rtCorps);
    FDtDu = xPlacer(new TZov_Date(f), f, 104, 82, 140, 24);
    FDtDu->setObjectName(QStringLiteral("Du"));
    FDtDu->SetCompact(true);
    // The period proposed runs from 1 January of the current year to today; both dates can be
    // changed.
    FDtDu->SetValeur(DateHeure::Depuis(QDate(jour.year(), 1, 1)));
    AjouterEtiquette(f, Traduire("au"), 262, 86, 30, TxRoleTexte::rtCorps);
    FDtAu = xPlacer(new TZov_Date(f), f, 296, 82, 140, 24);
    FDtAu->SetDebut(FDtDu);
    FDtAu->setObjectName(QStringLiteral("Au"));
    FDtAu->SetCompact(true);
    FDtAu->SetValeur(DateHeure::Depuis(jour));

    const int n = TxParcVO::NbSansNumeroPolice();
    FEtiSansNumero = AjouterEtiquette(f, QString(), 20, 124, 500, TxRoleTexte::rtFaible);
    // With no vehicle waiting for a number the label stays empty; otherwise the text is built
    // first, and its measured height sets the size of the label.
    if (n > 0) {
        const QString t =
            Format(TraduirePluriel(QStringLiteral("%d véhicule en stock n'a pas encore de numéro : il n'est pas au livre."),
                                   QStringLiteral("%d véhicules en stock n'ont pas encore de numéro : ils ne sont pas au livre."), n),
                   {QVariant(n)})
            + u' ' + Traduire("Une fiche ouverte puis enregistrée prend le numéro suivant, ou celui que vous y tapez.");
        FEtiSansNumero->SetMultiligne(true);
        FEtiSansNumero->SetTexte(t);
        xPlacer(FEtiSansNumero, f, 20, 124, 500, std::max(18, HauteurTexte(t, 500)));
    }
    AjouterBouton(f, Traduire("Annuler"), 290, 198, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f, Traduire("Aperçu"), 410, 198, 110, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
}

TxBoiteLivrePolice::~TxBoiteLivrePolice() = default;

// Only fills in the request and prints nothing, so the preview and the real print share the same
// query, captions and order.
TxDemandeImpression DemandeLivrePolice(DateHeure du, DateHeure au)
{
    TxDemandeImpression d;
    d.TypeEdition = QStringLiteral("VOVN_LIVRE_POLICE");
    d.LibelleType = Traduire("Livre de police");
    d.Titre = Traduire("LIVRE DE POLICE");
    const QDate j1 = du.VersDate(), j2 = au.VersDate();
    d.Selection = Format(Traduire("Véhicules entrés du %s au %s"),
                         {j1.toString(QStringLiteral("dd/MM/yyyy")), j2.toString(QStringLiteral("dd/MM/yyyy"))});
    d.Table = QStringLiteral("V_VOVN_LIVRE_POLICE");
    // The two marks are filled from Valeurs in order, start then end, and BETWEEN includes both
    // days. Criteres repeats the same condition, so a change to one has to be made in the other.
    d.Sql = QStringLiteral("SELECT * FROM V_VOVN_LIVRE_POLICE WHERE DATE_ENTREE BETWEEN ? AND ?");
    d.Criteres = QStringLiteral("DATE_ENTREE BETWEEN ? AND ?");
    // The entry date and then the id settle ties between equal sort numbers, which keeps the order
    // the same from one print to the next.
    d.OrdreSql = QStringLiteral(" ORDER BY NUMERO_TRI, DATE_ENTREE, ID_VOVN");
    // The dates are bound as date values, so the day/month format used in the selection text has
    // no effect on the query.
    d.Valeurs = {QVariant(j1), QVariant(j2)};
    // The captions the templates of this print type read, as they are.
    static const char* const noms[] = {
        "NUMERO_POLICE=N° livre de police", "GENRE=Occasion ou neuf", "DATE_ENTREE=Entré le", "ORIGINE=Origine",
        "IMMATRICULATION=Immatriculation", "MARQUE=Marque", "MODELE=Modèle", "VERSION_MODELE=Version",
        "DESIGNATION=Véhicule", "VIN=N° de série", "TYPE_VARIANTE=Type", "DATE_MEC=1re immatriculation",
        "KM_ACHAT=Km à l'achat", "VENDEUR=Vendeur", "VENDEUR_ADRESSE=Adresse du vendeur",
        "PIECE_IDENTITE=Pièce d'identité du vendeur", "DATE_ACHAT=Acheté le", "PRIX_ACHAT=Prix d'achat TTC",
        "REGLEMENT_ACHAT=Réglé par", "SORTIE=Sortie", "DATE_SORTIE=Sorti le", "ACHETEUR=Acheteur",
        "ACHETEUR_ADRESSE=Adresse de l'acheteur", "PRIX_VENTE=Prix de vente TTC"};
    QStringList l;
    for (const char* n : noms)
        l << QString::fromUtf8(n);
    // Each entry is a field name, an equals sign and its caption, one to a line. A caption may
    // therefore not contain a line break.
    d.NomsEnClair = l.join(u'\n');
    return d;
}

// Prepares a request without asking the user for a period. On false the request passed in is left
// untouched.
bool DemandeApercuLivrePolice(TxDemandeImpression& demande)
{
    if (!TxParcVO::AvecLivrePolice())
        return false;
    // The book's year as the print proposes it; a year without entries yet,
    // the year of the last one.
    const QDate jour = JourCourant();
    QDate du(jour.year(), 1, 1), au = jour;
    const auto entres = [&] {
        // One row is enough to answer, so the query stops at the first. The lambda reads du and au
        // by reference and tests the period they hold when it is called.
        return Connexion().ScalaireEntier(
                   QStringLiteral("SELECT FIRST 1 1 FROM V_VOVN_LIVRE_POLICE WHERE DATE_ENTREE BETWEEN ? AND ?"),
                   {QVariant(du), QVariant(au)}, 0)
               > 0;
    };
    if (!entres()) {
        const int annee = Connexion().ScalaireEntier(
            QStringLiteral("SELECT EXTRACT(YEAR FROM MAX(DATE_ENTREE)) FROM V_VOVN_LIVRE_POLICE"), {}, 0);
        // The maximum over an empty book is NULL and yields no usable year; there is then nothing
        // to preview.
        if (annee <= 0)
            return false;
        // The whole year is taken: a last entry in 2023 gives 1 January to 31 December 2023,
        // whereas the current year stops at today.
        du = QDate(annee, 1, 1);
        au = QDate(annee, 12, 31);
    }
    demande = DemandeLivrePolice(DateHeure::Depuis(du), DateHeure::Depuis(au));
    return true;
}

bool xImprimerLivrePolice(QWidget* proprietaire)
{
    // Tested before the box is built, because its constructor already queries the police numbers.
    if (!TxParcVO::AvecLivrePolice()) {
        Informer(TraduirePhrase("Le livre de police arrive avec la mise à jour du dossier : fermez-le et rouvrez-le."));
        return false;
    }
    // The dates are copied out of the box, which is destroyed at the end of the inner block,
    // before any message or print window opens.
    DateHeure du, au;
    {
        TxBoiteLivrePolice b;
        if (MontrerModal(b.Form()) != mrOk)
            return false;
        du = b.DtDu()->Valeur();
        au = b.DtAu()->Valeur();
    }
    // An empty date or an end before the start is refused. Equal dates pass and give a period of
    // one day.
    if (du.EstVide() || au.EstVide() || au.VersDate() < du.VersDate()) {
        Informer(TraduirePhrase("Indiquez la période : une date de début, et une date de fin qui ne la précède pas."));
        return false;
    }
    // The print handler is a callback set elsewhere. When it is absent the user gets a notice and
    // the function returns false.
    if (!SurImprimer) {
        ActionABrancher(Traduire("Imprimer"));
        return false;
    }
    TxDemandeImpression d = DemandeLivrePolice(du, au);
    d.Proprietaire = proprietaire;
    SurImprimer(d);
    // True means that the request was handed to the print handler; what happens to it after that
    // is not reported here.
    return true;
}

} // namespace zov
