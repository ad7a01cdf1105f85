/*
 * Lets the user list, create, edit, preview and delete the supplementary zones kept in
 * ZONES_SUPPLEMENTAIRES, each of which becomes a ZS_ column. Database work goes through TxZones;
 * the code here builds the screens, gathers the input and decides when a change may go ahead. In
 * the form, FZ holds the zone as loaded or last saved: Charger fills the controls from it,
 * ZoneSaisie turns the controls back into a TxZone, Valider checks that copy, and Ecrire stores it
 * and makes it the new FZ. Adapter recomputes visibility, locks and positions after each of these
 * changes of state. Creating, resizing or deleting a zone first requires that no other connection
 * uses the folder, and deletion also requires typing the zone's name.
 */
#include "screens/29-settings/Zones.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ListeReference.h"


#include <cmath>
#include <memory>

namespace zov {

namespace {

// One row feeds one tick box of the form, with its sale code and label and its purchase code and
// label. The two halves share a row just to share the box; they are not counterparts, as row 1
// pairs a repair order with a supplier order. The labels are plain French, translated where they
// are shown.
struct TxTypeDoc {
    const char* Vente;
    const char* LibVente;
    const char* Achat;
    const char* LibAchat;
};
// There are nine sale types but eight purchase types, so the last purchase half is empty and
// callers must skip an empty code. The size 9 is repeated in the form's loops and as the upper
// bound in CodeTypePieceZone, so a new row means changing those too.
const TxTypeDoc TypesDocs[9] = {
    {"DEVCLI", "Devis", "DEMPRX", "Demande de prix"},
    {"ORCLI", "Ordre de réparation", "CDEFOU", "Commande fournisseur"},
    {"CDECLI", "Commande", "BRFOU", "Bon de réception"},
    {"BLCLI", "Bon de livraison", "RMFOU", "Renvoi de marchandises"},
    {"BRCLI", "Bon de retour", "FACFOU", "Facture fournisseur"},
    {"FACCLI", "Facture", "AVOFOU", "Avoir fournisseur"},
    {"AVOCLI", "Avoir", "ACOFOU", "Facture d'acompte fournisseur"},
    {"ACOCLI", "Facture d'acompte", "AVAFOU", "Avoir d'acompte fournisseur"},
    {"AVACLI", "Avoir d'acompte", "", ""},
};

bool EstAchat(const QString& emplacement) { return emplacement == QLatin1String("PIECE_ACHAT"); }

// Builds a CASE expression that shows a translated label in place of a stored code; a code without
// an entry falls to the ELSE and shows as it is. Labels pass through LitteralSql because a
// translation may contain an apostrophe. The column and the codes go in as given, so they must be
// constants of the program.
QString Cas(const QString& colonne, const QVector<std::pair<const char*, QString>>& cas)
{
    QString s = QStringLiteral("CASE ") + colonne;
    for (const auto& [code, libelle] : cas)
        s += QStringLiteral(" WHEN '") + QLatin1String(code) + QStringLiteral("' THEN ") + LitteralSql(libelle);
    return s + QStringLiteral(" ELSE ") + colonne + QStringLiteral(" END");
}


TxCodeLibelle Element(const QString& code, const QString& libelle)
{
    TxCodeLibelle e;
    e.Code = code;
    e.Libelle = libelle;
    return e;
}

TZov_Case* NouvelleCase(QWidget* page, const char* nom, const QString& libelle)
{
    auto* c = new TZov_Case(page);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

TZov_Nombre* NouveauNombre(QWidget* page, const char* nom, const QString& titre, int decimales)
{
    auto* n = new TZov_Nombre(page);
    n->setObjectName(QString::fromLatin1(nom));
    n->SetTitre(titre);
    n->SetDecimales(decimales);
    return n;
}

} // namespace

// Gives the document code behind tick box number index. PIECE_ACHAT with 1 gives CDEFOU,
// PIECE_VENTE with 8 gives AVACLI, PIECE_ACHAT with 8 gives an empty string, as does an index
// outside 0 to 8. A placement other than PIECE_ACHAT gets the sale codes, even CLIENT, so test
// EstEmplacementPieceZone first when the answer must mean that the types apply.
QString CodeTypePieceZone(const QString& emplacement, int index)
{
    if (index < 0 || index > 8)
        return {};
    return QString::fromUtf8(EstAchat(emplacement) ? TypesDocs[index].Achat : TypesDocs[index].Vente);
}

bool EstEmplacementPieceZone(const QString& emplacement)
{
    return emplacement == QLatin1String("PIECE_VENTE") || emplacement == QLatin1String("PIECE_ACHAT");
}

// Gate for changes to the table structure. It returns true silently when this is the sole
// connection on the folder; otherwise it tells the user how many others there are and returns
// false, so callers just stop without a message of their own. The answer holds for the moment of
// the call, hence the check right before each operation.
bool StructureZonesModifiable()
{
    int32_t autres = 0;
    if (TxZones::SeulSurLeDossier(autres, false))
        return true;
    Alerter(Denombrer(autres,
                      QStringLiteral("%d autre connexion utilise ce dossier. Les autres postes doivent fermer le dossier pour que "
                                     "sa structure change : créer une zone, changer son type ou sa longueur, la supprimer."),
                      QStringLiteral("%d autres connexions utilisent ce dossier. Les autres postes doivent fermer le dossier pour "
                                     "que sa structure change : créer une zone, changer son type ou sa longueur, la supprimer.")));
    return false;
}

// Asks for the zone's technical name before its values are destroyed, and returns true just when
// the dialog was validated with the right name. The verb opens the sentence, so it must be a
// capitalised infinitive, such as "Supprimer".
bool ConfirmerZoneParLeNom(const TxZone& zone, const QString& verbe)
{
    const QString texte = Format(Traduire("%s la zone « %s » (%s) supprime les valeurs saisies dans cette zone, sans retour "
                                          "possible. Pour confirmer, tapez son nom : %s"),
                                 {verbe, zone.Libelle, zone.Nom, zone.Nom});
    // The question is long: a wrapped text above the answer, not the field's one-line caption.
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire("Confirmation"), 520, 240));
    const int ppp = PixelsParPouce(f.get());
    // The dialog grows with its text. With the minimum h of 40, the field sits at 24 + 40 = 64,
    // the buttons at 64 + 84 = 148 and the window is 148 + 48 = 196 high, before scaling to the
    // screen's resolution.
    const int h = std::max(40, HauteurTexte(texte, 480));
    TZov_Etiquette* eti = AjouterEtiquette(f.get(), texte, 20, 16, 480, TxRoleTexte::rtCorps);
    eti->SetMultiligne(true);
    eti->resize(Echelle(480, ppp), Echelle(h, ppp));
    auto* champ = xPlacer(new TZov_Champ, f.get(), 20, 24 + h, 240, 72);
    champ->setObjectName(QStringLiteral("NomTape"));
    champ->SetTitre(Traduire("Nom technique"));
    champ->SetLongueurMax(TxZones::LongueurNomMax);
    const int yb = 24 + h + 84;
    AjouterBouton(f.get(), Traduire("Annuler"), 280, yb, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 400, yb, 100, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->setFixedSize(Echelle(520, ppp), Echelle(yb + 48, ppp));
    champ->Focaliser();
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // Outer spaces and letter case are forgiven: " code_x " confirms CODE_X. Anything else,
    // including an empty answer, cancels the operation with a message.
    if (Rogner(champ->Texte()).compare(zone.Nom, Qt::CaseInsensitive) != 0) {
        Alerter(TraduirePhrase("Le nom tapé ne correspond pas : rien n'a été fait."));
        return false;
    }
    return true;
}

// ----- The list ------------------------------------------------------------------------------

TxVueZones::TxVueZones(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Zones supplémentaires"));
    Construire();
}

// Supplies the rows without any ORDER BY; the order comes from DispositionStandard. The aliases
// must match the names given to AjouterColonne.
QString TxVueZones::SqlListe()
{
    const QString emp = Cas(QStringLiteral("EMPLACEMENT"), {{"CLIENT", Traduire("Clients")},
                                                           {"FOURNISSEUR", Traduire("Fournisseurs")},
                                                           {"CLIENT_FOURNISSEUR", Traduire("Clients et fournisseurs")},
                                                           {"ARTICLE", Traduire("Articles")},
                                                           {"PIECE_VENTE", Traduire("Documents de vente (en-tête)")}});
    const QString type = Cas(QStringLiteral("TYPE_ZONE"), {{"TEXTE", Traduire("Texte")},
                                                          {"NOMBRE", Traduire("Nombre")},
                                                          {"DATE", Traduire("Date")},
                                                          {"OUI_NON", Traduire("Oui / Non")},
                                                          {"CHOIX", Traduire("Choix dans une liste")}});
    // EMPLACEMENT is selected twice, once as the bare code for sorting and once as a label for
    // reading. OBLIGATOIRE and EN_COLONNE keep their names but carry the text made by CasOuiNon,
    // which is why their columns are declared as text.
    return QStringLiteral("SELECT ID_ZONE, EMPLACEMENT, ") + emp + QStringLiteral(" AS EMPLACEMENT_LIB, NOM, LIBELLE, ") + type
           + QStringLiteral(" AS TYPE_LIB, LONGUEUR, DECIMALES, ") + CasOuiNon(QStringLiteral("OBLIGATOIRE"))
           + QStringLiteral(" AS OBLIGATOIRE, ") + CasOuiNon(QStringLiteral("EN_COLONNE"))
           + QStringLiteral(" AS EN_COLONNE, ORDRE, TYPES_PIECES, CREE_LE FROM ZONES_SUPPLEMENTAIRES");
}

// Empties the source's columns before adding them, so that a second call does not double them.
void TxVueZones::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("EMPLACEMENT_LIB"), Traduire("Emplacement"), tcTexte, 150);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 170, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 240, true, true);
    AjouterColonne(QStringLiteral("TYPE_LIB"), Traduire("Type"), tcTexte, 120);
    AjouterColonne(QStringLiteral("LONGUEUR"), Traduire("Longueur"), tcEntier, 80);
    AjouterColonne(QStringLiteral("DECIMALES"), Traduire("Décimales"), tcEntier, 80, false);
    AjouterColonne(QStringLiteral("OBLIGATOIRE"), Traduire("Obligatoire"), tcTexte, 90);
    AjouterColonne(QStringLiteral("EN_COLONNE"), Traduire("En colonne"), tcTexte, 90);
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 76);
    AjouterColonne(QStringLiteral("TYPES_PIECES"), Traduire("Types de documents"), tcTexte, 160);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Créée le"), tcDateHeure, 140, false);
    // Hidden: the list sorts by the placement's code, which only a column brings to the ORDER BY.
    AjouterColonne(QStringLiteral("EMPLACEMENT"), Traduire("Emplacement (code)"), tcTexte, 110, false);
}

// Sorts by placement code, then rank, then name, so two zones of one placement that share rank 3
// come out in name order. This is the same order the form's hint on the rank promises the user.
void TxVueZones::DispositionStandard()
{
    // The colour rules the user set stay: the base would clear them.
    Source()->DefinirTri({{QStringLiteral("EMPLACEMENT"), stCroissant},
                          {QStringLiteral("ORDRE"), stCroissant},
                          {QStringLiteral("NOM"), stCroissant}});
    Source()->DefinirRegroupement({});
    OptionsStandard(2);
}

QString TxVueZones::NomSingulier() { return Traduire("zone supplémentaire"); }
QString TxVueZones::NomPluriel() { return Traduire("zones supplémentaires"); }

// Deletes at once, without a question or a connection check: both belong to ConfirmerSuppression,
// which has to come first. A key that is not a positive integer deletes nothing and returns false.
bool TxVueZones::SupprimerCle(const QString& cle)
{
    bool ok = false;
    const int id = cle.toInt(&ok);
    if (!ok || id <= 0)
        return false;
    TxZones::Supprimer(id);
    return true;
}

// Checks the connections before asking anything, so the user does not type a name for a deletion
// that cannot happen.
bool TxVueZones::ConfirmerSuppression(int ligne)
{
    if (!StructureZonesModifiable())
        return false;
    TxZone z;
    try {
        // The zone is read again by its key rather than taken from the row, so the name to type is
        // the one stored now, even if the list on screen is old.
        z = TxZones::Lire(CleDeLigne(ligne).toInt());
    } catch (const std::exception& e) {
        // Deleted elsewhere since the list was read: said, then the list shows what is left.
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), DesignationLigne(ligne)));
        Rafraichir();
        return false;
    }
    return ConfirmerZoneParLeNom(z, Traduire("Supprimer"));
}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheZone::TxVueFicheZone(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche zone supplémentaire"));
    // Its size follows the fields of the chosen type (Adapter).
    FPage = AjouterPage(this, Traduire("Général"), 0, 0, GlypheReglages, Qt::ScrollBarAsNeeded);
    FPage->setObjectName(QStringLiteral("PageGeneral"));
    QWidget* p = FPage;

    FLsEmplacement = new TZov_ListeDeroulante(p);
    FLsEmplacement->setObjectName(QStringLiteral("LsEmplacement"));
    FLsEmplacement->SetTitre(Traduire("Emplacement"));
    FLsEmplacement->SetAvecVide(false);
    FLsEmplacement->SetAvecCode(false);
    QVector<TxCodeLibelle> emps;
    for (const TxEmplacementZone& e : TxZones::Emplacements())
        emps << Element(e.Code, e.Libelle);
    FLsEmplacement->Definir(emps);
    FLsEmplacement->SetObligatoire(true);
    FLsEmplacement->SetMessage(Traduire("Ne change plus après la création"));

    FChNom = new TZov_Champ(p);
    FChNom->setObjectName(QStringLiteral("ChNom"));
    FChNom->SetTitre(Traduire("Nom technique"));
    FChNom->SetObligatoire(true);
    FChNom->SetLongueurMax(TxZones::LongueurNomMax);
    FChNom->SetMajuscules(true);
    FChNom->SetMessage(Traduire("Lettres, chiffres, tiret bas ; devient la colonne ZS_…"));

    FChLibelle = new TZov_Champ(p);
    FChLibelle->setObjectName(QStringLiteral("ChLibelle"));
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetObligatoire(true);
    FChLibelle->SetLongueurMax(60);
    FChLibelle->SetMessage(Traduire("Sur la fiche, en colonne et sur les éditions"));

    FLsType = new TZov_ListeDeroulante(p);
    FLsType->setObjectName(QStringLiteral("LsType"));
    FLsType->SetTitre(Traduire("Type"));
    FLsType->SetAvecVide(false);
    FLsType->SetAvecCode(false);
    QVector<TxCodeLibelle> types;
    for (const char* t : {"TEXTE", "NOMBRE", "DATE", "OUI_NON", "CHOIX"})
        types << Element(QString::fromLatin1(t), TxZones::LibelleType(QString::fromLatin1(t)));
    FLsType->Definir(types);

    FNbLongueur = NouveauNombre(p, "NbLongueur", Traduire("Longueur"), 0);
    FNbLongueur->SetMinimum(1);
    FNbLongueur->SetMaximum(255);
    FLsMajuscules = new TZov_ListeDeroulante(p);
    FLsMajuscules->setObjectName(QStringLiteral("LsMajuscules"));
    FLsMajuscules->SetTitre(Traduire("Majuscules"));
    FLsMajuscules->SetAvecVide(false);
    FLsMajuscules->SetAvecCode(false);
    QVector<TxCodeLibelle> maj;
    for (const char* m : {"AUCUNE", "PREMIERE", "TOUTES"})
        maj << Element(QString::fromLatin1(m), TxZones::LibelleMajuscules(QString::fromLatin1(m)));
    FLsMajuscules->Definir(maj);
    FNbDecimales = NouveauNombre(p, "NbDecimales", Traduire("Décimales"), 0);
    FNbDecimales->SetMaximum(6);
    FNbDecimales->SetMessage(Traduire("De 0 à 6"));
    FCbBlancSiZero = NouvelleCase(p, "CbBlancSiZero", Traduire("Blanc si zéro"));
    FNbMinimum = NouveauNombre(p, "NbMinimum", Traduire("Minimum"), 2);
    FNbMaximum = NouveauNombre(p, "NbMaximum", Traduire("Maximum"), 2);
    FCbMinimum = NouvelleCase(p, "CbMinimum", Traduire("Au moins"));
    FCbMaximum = NouvelleCase(p, "CbMaximum", Traduire("Au plus"));
    // These two boxes switch their number fields on and off, so a change must run Adapter as well
    // as mark the form. The loading test keeps Charger, which sets the same boxes, from making a
    // freshly opened zone look modified.
    for (TZov_Case* c : {FCbMinimum, FCbMaximum})
        c->OnChange = [this](QObject*) {
            if (!EnChargement())
                MarquerModifiee();
            Adapter();
        };
    FMeChoix = new TZov_Memo(p);
    FMeChoix->setObjectName(QStringLiteral("MeChoix"));
    FMeChoix->SetTitre(Traduire("Les valeurs possibles, une par ligne"));
    FMeChoix->SetMessage(Traduire("Autant de valeurs que vous voulez, 120 caractères chacune au plus"));
    FCbObligatoire = NouvelleCase(p, "CbObligatoire", Traduire("Obligatoire : la fiche refuse d'enregistrer sans"));
    FCbEnColonne = NouvelleCase(p, "CbEnColonne", Traduire("En colonne d'emblée dans la liste"));
    FNbOrdre = NouveauNombre(p, "NbOrdre", Traduire("Ordre d'affichage"), 0);
    FNbOrdre->SetMessage(Traduire("Son rang sur l'onglet Supplément et parmi les colonnes"));
    FNbOrdre->SetMessageDetail(Traduire("Les zones d'un emplacement se rangent par ce nombre, puis par leur nom. Une zone "
                                        "neuve reçoit le rang suivant ; changez-le pour la placer avant une autre."));
    FEtiTypes = new TZov_Etiquette(p);
    FEtiTypes->setObjectName(QStringLiteral("EtiTypes"));
    FEtiTypes->SetTexte(Traduire("Sur quels documents de vente :"));
    // The sale labels are a starting point; Adapter replaces them with purchase labels when the
    // placement asks for it.
    for (int i = 0; i < 9; ++i)
        FCbTypes[size_t(i)] = NouvelleCase(p, "CbType", Traduire(TypesDocs[i].LibVente));
    FBtApercu = new TZov_Bouton(p);
    FBtApercu->setObjectName(QStringLiteral("BtApercu"));
    FBtApercu->SetLibelle(Traduire("Aperçu du champ"));
    FBtApercu->SetGenre(TxGenreBouton::gbSecondaire);
    FBtApercu->OnClick = [this](QObject*) { MontrerApercu(); };
    FEtiApercu = new TZov_Etiquette(p);
    FEtiApercu->SetRole(TxRoleTexte::rtFaible);
    FEtiApercu->SetTexte(
        Traduire("Le champ tel qu'il paraîtra sur l'onglet Supplément de la fiche (l'aperçu ne contrôle rien)."));

    // Choosing a placement for a new zone proposes the rank after the existing ones: with 4 zones
    // on articles, the field gets 5. This replaces a rank typed earlier. A stored zone keeps its
    // rank, and so does a form being loaded.
    FLsEmplacement->OnSelection = [this](QObject*) {
        if (FZ.EstNouvelle() && !EnChargement())
            FNbOrdre->SetValeur(TxZones::NombrePour(FLsEmplacement->Valeur()) + 1);
        Adapter();
    };
    FLsType->OnSelection = [this](QObject*) { Adapter(); };
    DefinirTailleNaturelle(960, 700);
    SurveillerControles(FPage);
}

QString TxVueFicheZone::TypeChoisi() const { return FLsType->Valeur(); }

// The pointer must go back to null because Adapter places and shows FApercu whenever it is set.
// Calling this without a preview does nothing.
void TxVueFicheZone::LibererApercu()
{
    delete FApercu;
    FApercu = nullptr;
}

// Single place where the form's appearance is decided, from the chosen type, the placement, the
// two limit boxes and whether FZ is stored. It can be called again at any time since it recomputes
// everything from the current state. FZ must be set beforehand, as it decides the locks.
void TxVueFicheZone::Adapter()
{
    const QString type = TypeChoisi();
    const QString emp = FLsEmplacement->Valeur();
    const bool texte = type == QLatin1String("TEXTE"), nombre = type == QLatin1String("NOMBRE"),
               choix = type == QLatin1String("CHOIX");
    FNbLongueur->setVisible(texte);
    FLsMajuscules->setVisible(texte);
    for (QWidget* w : std::initializer_list<QWidget*>{FNbDecimales, FCbBlancSiZero, FCbMinimum, FCbMaximum, FNbMinimum,
                                                      FNbMaximum})
        w->setVisible(nombre);
    FMeChoix->setVisible(choix);
    // A yes/no zone has no empty state to refuse, so the box is hidden; ZoneSaisie also forces the
    // value to false, whatever a hidden box still holds.
    FCbObligatoire->setVisible(type != QLatin1String("OUI_NON"));
    FNbMinimum->setEnabled(FCbMinimum->Coche());
    FNbMaximum->setEnabled(FCbMaximum->Coche());
    const bool filtre = EstEmplacementPieceZone(emp);
    const bool achat = EstAchat(emp);
    FEtiTypes->setVisible(filtre);
    FEtiTypes->SetTexte(achat ? Traduire("Sur quels documents d'achat :") : Traduire("Sur quels documents de vente :"));
    for (int i = 0; i < 9; ++i) {
        TZov_Case* c = FCbTypes[size_t(i)];
        // The ninth box disappears for purchases, because its purchase code is empty.
        c->setVisible(filtre && !CodeTypePieceZone(emp, i).isEmpty());
        c->SetLibelle(Traduire(achat ? TypesDocs[i].LibAchat : TypesDocs[i].LibVente));
    }
    // Once stored, a zone has its own column and possibly values, so its placement, name and type
    // are locked. Length and decimals stay open and are checked in Ecrire.
    const bool stockee = !FZ.EstNouvelle();
    FLsEmplacement->SetLectureSeule(stockee);
    FChNom->SetLectureSeule(stockee);
    FLsType->SetLectureSeule(stockee);
    FLsType->SetMessage(stockee ? Traduire("Figé après la création : pour en changer, supprimez la zone et recréez-la")
                                : QString());
    FNbLongueur->SetMessage(stockee ? Traduire("Allonger garde les valeurs ; raccourcir est refusé si une valeur dépasse")
                                    : Traduire("De 1 à 255 caractères"));

    QWidget* p = FPage;
    // The hints of the stored field go on to more lines: the fields are
    // taller than their box and caption.
    xPlacer(FLsEmplacement, p, 20, 20, 260, 92);
    xPlacer(FChNom, p, 300, 20, 200, 92);
    xPlacer(FChLibelle, p, 520, 20, 400, 92);
    xPlacer(FLsType, p, 20, 124, 200, 104);
    // Length and decimals share one spot, as do the capitals list and the blank-if-zero box
    // further down. They never clash because the first of each pair shows for TEXTE and the second
    // for NOMBRE.
    xPlacer(FNbLongueur, p, 240, 124, 160, 104);
    xPlacer(FNbDecimales, p, 240, 124, 160, 104);
    xPlacer(FLsMajuscules, p, 420, 124, 240, 72);
    xPlacer(FCbBlancSiZero, p, 420, 148, 300, 24);
    // From here y runs down the page and each optional block pushes the rest. A NOMBRE zone on
    // clients goes 236, then 322 after the limits, then 422 after the rank row, where the preview
    // button lands; the same zone on sales documents puts it at 542.
    int y = 236;
    if (nombre) {
        xPlacer(FNbMinimum, p, 150, y, 170, 72);
        xPlacer(FCbMinimum, p, 20, y + 24, 120, 24);
        xPlacer(FNbMaximum, p, 480, y, 170, 72);
        xPlacer(FCbMaximum, p, 350, y + 24, 120, 24);
        y += 86;
    }
    if (choix) {
        const int h = TZov_Memo::HauteurPour(4, 96);
        xPlacer(FMeChoix, p, 20, y, 440, h);
        y += h + 14;
    }
    xPlacer(FNbOrdre, p, 720, y, 200, 92);
    xPlacer(FCbObligatoire, p, 20, y + 24, 300, 24);
    xPlacer(FCbEnColonne, p, 340, y + 24, 300, 24);
    y += 100;
    if (filtre) {
        xPlacer(FEtiTypes, p, 20, y, 600, 20);
        for (int i = 0; i < 9; ++i)
            xPlacer(FCbTypes[size_t(i)], p, 20 + 225 * (i % 4), y + 24 + 30 * (i / 4), 220, 24);
        y += achat ? 90 : 120;
    }
    xPlacer(FBtApercu, p, 20, y, 200, 32);
    xPlacer(FEtiApercu, p, 240, y + 6, 680, 20);
    int bas = y + 40;
    if (FApercu) {
        // A check box has no caption above it, so it is lower and shorter than the other fields:
        // 24 high at y + 66 instead of 72 high at y + 42. bas follows the bottom edge of whichever
        // is there.
        if (qobject_cast<TZov_Case*>(FApercu)) {
            xPlacer(FApercu, p, 20, y + 66, 320, 24);
            bas = y + 90;
        } else {
            xPlacer(FApercu, p, 20, y + 42, 320, 72);
            bas = y + 114;
        }
        FApercu->show();
    }
    const int ppp = PixelsParPouce(this);
    // Without this minimum the scroll area could not know how far down the fields go, since they
    // are placed by hand and not by a layout.
    p->setMinimumSize(zov::Echelle(940, ppp), zov::Echelle(bas + 16, ppp));
}

// A key that is not a positive integer opens a blank zone on clients, ranked after the existing
// ones; any other key reads the stored zone. The preview goes first, as it belongs to the zone
// being left. Adapter comes last because it reads both FZ and the values just set.
void TxVueFicheZone::Charger(const QString& cle)
{
    LibererApercu();
    bool ok = false;
    const int id = cle.toInt(&ok);
    if (!ok || id <= 0) {
        FZ = TxZones::Nouvelle(QStringLiteral("CLIENT"));
        FZ.Ordre = TxZones::NombrePour(QStringLiteral("CLIENT")) + 1;
    } else
        FZ = TxZones::Lire(id);
    FLsEmplacement->ChoisirCode(FZ.Emplacement);
    FChNom->SetTexte(FZ.Nom);
    FChLibelle->SetTexte(FZ.Libelle);
    FLsType->ChoisirCode(FZ.TypeZone);
    FNbLongueur->SetValeur(FZ.Longueur);
    FLsMajuscules->ChoisirCode(FZ.Majuscules.isEmpty() ? QStringLiteral("AUCUNE") : FZ.Majuscules);
    FNbDecimales->SetValeur(FZ.Decimales);
    FCbMinimum->SetCoche(FZ.AvecMinimum);
    FCbMaximum->SetCoche(FZ.AvecMaximum);
    FNbMinimum->SetValeur(FZ.Minimum);
    FNbMaximum->SetValeur(FZ.Maximum);
    FCbBlancSiZero->SetCoche(FZ.BlancSiZero);
    FMeChoix->SetTexte(FZ.Choix);
    FCbObligatoire->SetCoche(FZ.Obligatoire);
    FCbEnColonne->SetCoche(FZ.EnColonne);
    FNbOrdre->SetValeur(FZ.Ordre);
    for (int i = 0; i < 9; ++i) {
        // The code is looked up from the zone's own placement, so the same box stands for a sale
        // type in one zone and a purchase type in another. A box without a code is left unticked.
        const QString code = CodeTypePieceZone(FZ.Emplacement, i);
        FCbTypes[size_t(i)]->SetCoche(!code.isEmpty() && FZ.SAppliqueA(code));
    }
    Adapter();
}

// Starts from a copy of FZ so that what has no control, such as the identifier and the column
// name, is carried along. It changes neither FZ nor the controls, which lets Valider, Ecrire and
// the preview each call it freely.
TxZone TxVueFicheZone::ZoneSaisie() const
{
    TxZone z = FZ;
    z.Emplacement = FLsEmplacement->Valeur();
    z.Nom = Rogner(FChNom->Texte()).toUpper();
    z.Libelle = Rogner(FChLibelle->Texte());
    z.TypeZone = TypeChoisi();
    z.Longueur = int32_t(std::lround(FNbLongueur->Valeur()));
    z.Majuscules = FLsMajuscules->Valeur();
    z.Decimales = int32_t(std::lround(FNbDecimales->Valeur()));
    z.AvecMinimum = FCbMinimum->Coche();
    z.AvecMaximum = FCbMaximum->Coche();
    z.Minimum = FNbMinimum->Valeur();
    z.Maximum = FNbMaximum->Valeur();
    z.BlancSiZero = FCbBlancSiZero->Coche();
    QString choix = FMeChoix->Texte();
    // Drops blank lines and spaces after the last value, so a final Enter does not count as part
    // of the list. Blank lines between values are left in place.
    while (!choix.isEmpty() && choix.back().isSpace())
        choix.chop(1);
    z.Choix = choix;
    z.Obligatoire = FCbObligatoire->Coche() && z.TypeZone != QLatin1String("OUI_NON");
    z.EnColonne = FCbEnColonne->Coche();
    z.Ordre = int32_t(std::lround(FNbOrdre->Valeur()));
    z.TypesPieces.clear();
    // TypesPieces stays empty for placements that are not documents, even if hidden boxes are
    // still ticked.
    if (EstEmplacementPieceZone(z.Emplacement)) {
        QStringList codes;
        bool tous = true;
        for (int i = 0; i < 9; ++i) {
            const QString code = CodeTypePieceZone(z.Emplacement, i);
            if (code.isEmpty())
                continue;
            if (FCbTypes[size_t(i)]->Coche())
                codes << code;
            else
                tous = false;
        }
        // An empty list stands for every type: nine sale boxes ticked store nothing, while DEVCLI
        // and FACCLI alone store "DEVCLI,FACCLI". No box ticked also gives an empty string, so
        // Valider has to tell the two cases apart.
        if (!tous)
            z.TypesPieces = codes.join(QLatin1Char(','));
    }
    return z;
}

// Stops at the first problem, showing it on the field concerned or in a message when no single
// field is at fault. The placement is tested first because the name check needs its table.
bool TxVueFicheZone::Valider()
{
    const TxZone z = ZoneSaisie();
    auto refuser = [](TZov_ChampBase* champ, const QString& message) {
        champ->Refuser(message);
        champ->Focaliser();
        return false;
    };
    if (z.Emplacement.isEmpty())
        return refuser(FLsEmplacement, Traduire("Choisissez l'emplacement"));
    QString message;
    if (!TxZones::NomValide(z.Nom, message))
        return refuser(FChNom, message);
    // Name clashes and the limit per placement concern creation alone: a stored zone can change
    // neither its name nor its placement. The limit is compared with >= because the new zone is
    // not counted yet.
    if (z.EstNouvelle()) {
        const TxEmplacementZone e = TxZones::EmplacementDe(z.Emplacement);
        if (TxZones::NomPris(e.Table, z.Nom, 0))
            return refuser(FChNom, Traduire("Ce nom est déjà pris sur cette table"));
        if (TxZones::NombrePour(z.Emplacement) >= TxZones::MaxParEmplacement()) {
            Alerter(Format(Traduire("La limite est de %d zones par emplacement."), {TxZones::MaxParEmplacement()}));
            return false;
        }
    }
    if (z.TypeZone == QLatin1String("TEXTE") && (z.Longueur < 1 || z.Longueur > 255))
        return refuser(FNbLongueur, Traduire("De 1 à 255 caractères"));
    // Equal limits are accepted, and a limit whose box is not ticked is ignored.
    if (z.TypeZone == QLatin1String("NOMBRE") && z.AvecMinimum && z.AvecMaximum && z.Minimum > z.Maximum)
        return refuser(FNbMaximum, Traduire("Le maximum est sous le minimum"));
    if (z.TypeZone == QLatin1String("CHOIX")) {
        if (z.ListeChoix().isEmpty()) {
            Alerter(TraduirePhrase("Donnez au moins une valeur possible, une par ligne."));
            FMeChoix->Focaliser();
            return false;
        }
        // DefautChoix returns the message describing what is wrong with the list, or an empty
        // string when nothing is.
        const QString defaut = z.DefautChoix();
        if (!defaut.isEmpty())
            return refuser(FMeChoix, defaut);
    }
    // An empty TypesPieces means all or none, so the boxes themselves are looked at. The
    // visibility test leaves out the ninth box on purchases, which may still be ticked from a sale
    // placement. It is made relative to FPage so that the result does not depend on the page
    // itself being on screen.
    if (EstEmplacementPieceZone(z.Emplacement) && z.TypesPieces.isEmpty()) {
        bool une = false;
        for (int i = 0; i < 9; ++i)
            une = une || (FCbTypes[size_t(i)]->isVisibleTo(FPage) && FCbTypes[size_t(i)]->Coche());
        if (!une) {
            Alerter(TraduirePhrase("Cochez au moins un type de document."));
            return false;
        }
    }
    return true;
}

// Returns the zone's key once stored, or an empty string when it was refused and nothing was
// written. The reason has been shown by then. Valider's checks are not repeated here.
QString TxVueFicheZone::Ecrire()
{
    LibererApercu();
    TxZone z = ZoneSaisie();
    if (z.EstNouvelle()) {
        if (!StructureZonesModifiable())
            return {};
        TxZones::Creer(z);
    } else {
        // Tells changes that touch the column from those that touch just the zone's description.
        // Going from 20 to 50 characters, or from 2 to 3 decimals, needs the folder to itself; a
        // new label, rank or limit can be saved while others work.
        const bool structure = z.TypeZone != FZ.TypeZone
                               || (z.TypeZone == QLatin1String("TEXTE") && z.Longueur != FZ.Longueur)
                               || (z.TypeZone == QLatin1String("NOMBRE") && z.Decimales != FZ.Decimales);
        if (structure && !StructureZonesModifiable())
            return {};
        // Shortening would cut existing values, so they are counted first: from 50 to 20, a single
        // value of 30 characters is enough to refuse. FZ is passed because it still describes the
        // stored column. Lengthening skips the count.
        if (z.TypeZone == QLatin1String("TEXTE") && FZ.TypeZone == QLatin1String("TEXTE") && z.Longueur < FZ.Longueur) {
            const int32_t n = TxZones::NbValeursPlusLongues(FZ, z.Longueur);
            if (n > 0) {
                FNbLongueur->Refuser(Denombrer(n, QStringLiteral("%d enregistrement porte une valeur plus longue"),
                                               QStringLiteral("%d enregistrements portent une valeur plus longue")));
                FNbLongueur->Focaliser();
                return {};
            }
        }
        // The type list is already read-only for a stored zone; this keeps the rule at the point
        // of writing as well.
        if (z.TypeZone != FZ.TypeZone) {
            FLsType->Refuser(Traduire("Le type ne change plus après la création"));
            FLsType->Focaliser();
            return {};
        }
        TxZones::Modifier(z);
    }
    // FZ takes the saved state before Adapter runs, so a zone just created gets its locks straight
    // away. Running it as a loading step keeps these adjustments from passing for the user's
    // edits.
    FZ = z;
    ExecuterEnChargement([this] { Adapter(); });
    return QString::number(FZ.Id);
}

// Works on FZ, the stored zone, and not on what the fields show, so unsaved input affects neither
// the name to type nor what is deleted.
bool TxVueFicheZone::SupprimerFiche()
{
    if (!StructureZonesModifiable() || !ConfirmerZoneParLeNom(FZ, Traduire("Supprimer")))
        return false;
    TxZones::Supprimer(FZ.Id);
    return true;
}

// Builds the field from the current input, saved or not, and writes nothing. The previous preview
// is freed first, since FApercu holds one at a time. Later edits do not alter the preview: it
// takes another click to see them.
void TxVueFicheZone::MontrerApercu()
{
    LibererApercu();
    TxZone z = ZoneSaisie();
    if (z.Libelle.isEmpty())
        z.Libelle = Traduire("(libellé)");
    // A preview marked as required would suggest a check that is not made here. Both adjustments
    // are to the local copy, so the form's own values stay as they are.
    z.Obligatoire = false;
    FApercu = CreerChampZone(FPage, z);
    if (FApercu)
        FApercu->setObjectName(QStringLiteral("Apercu"));
    Adapter();
}

// Titles come from FZ, so they follow the saved zone and not the text being typed.
QString TxVueFicheZone::TitreOnglet() { return FZ.EstNouvelle() ? Traduire("Nouvelle zone") : FZ.Nom; }

QString TxVueFicheZone::TitreFiche()
{
    return FZ.EstNouvelle() ? Traduire("Nouvelle zone supplémentaire") : FZ.Nom + QStringLiteral("  -  ") + FZ.Libelle;
}

// For a stored text zone of length 40 this gives the placement, the type followed by " (40)", and
// the column name. A number zone shows its decimals in the brackets instead, and the other types
// show none.
QString TxVueFicheZone::SousTitreFiche()
{
    if (FZ.EstNouvelle())
        return Traduire("Un champ de plus sur la fiche, dans la liste et sur les éditions");
    QString s = TxZones::LibelleEmplacement(FZ.Emplacement) + QStringLiteral("  ·  ") + TxZones::LibelleType(FZ.TypeZone);
    if (FZ.TypeZone == QLatin1String("TEXTE"))
        s += Format(QStringLiteral(" (%d)"), {FZ.Longueur});
    else if (FZ.TypeZone == QLatin1String("NOMBRE"))
        s += Format(QStringLiteral(" (%d)"), {FZ.Decimales});
    return s + QStringLiteral("  ·  ") + FZ.Colonne;
}

TxObjet TxVueFicheZone::Designation() { return TxObjet::La(Traduire("zone supplémentaire")); }

} // namespace zov
