/*
 * Builds and runs the entry form of a third party: a header with its code and tax identity, a page
 * of addresses and contacts, and a page of company data. FTiers holds the record and the page
 * shows one address of it, at FIdxAdresse, so the previous and next buttons read the fields back
 * before they move the index. A change of status, identifier type or billing country goes through
 * IdentiteChange, which brings the other identity fields into line. Company data waits in
 * FEntreprise until FEntrepriseASauver lets it be written after the record.
 */
#include "ui/forms/FicheTiers.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Choix.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/AnnuaireDialogue.h"
#include "ui/forms/AvisChamps.h"
#include "ui/forms/Contact.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/forms/PageEntreprise.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zov {

namespace {

// Contact rows: name bold, function, destination, phone, e-mail, with rules.
class TxDessinContacts : public QStyledItemDelegate {
public:
    // Keeps a reference to the form's record, not a copy, so a repaint shows the contacts as they
    // now stand. Row n of the list has to be contact n of the record, which AfficherContacts
    // ensures by filling the list in that order.
    TxDessinContacts(const TxFicheTiers& tiers, QObject* parent) : QStyledItemDelegate(parent), FTiers(tiers) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The list and the contacts can differ in length between a change of FTiers and the next
        // AfficherContacts, so the row is checked before it is used as an index.
        const int i = index.row();
        if (i < 0 || i >= FTiers.Contacts.size())
            return;
        const TxCouleursTheme& c = Couleurs();
        const int ppp = PixelsParPouce(option.widget);
        const TxContactTiers& k = FTiers.Contacts[i];
        const bool choisi = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        RemplirRect(*p, r, choisi ? c.AccentPale : (i % 2 ? c.SurfaceSurvol : c.Surface));
        // An inactive contact is written in the faint colour, except on the selected row, where it
        // takes the normal one.
        const TColor texte = choisi || k.Actif ? c.Texte : c.TexteFaible;
        const QStringList valeurs = {k.Nom, k.Fonction, TxTiers::LibelleDestination(k.Destination), k.Telephone, k.Email};
        // Widths at 96 dpi. With the left margin of 10 they add up to 840, inside the 860 given to
        // the list in ConstruireContacts; the order is that of valeurs, and both must keep five
        // entries for the loop below.
        const int largeurs[] = {200, 150, 100, 130, 250};
        int x = r.left() + Echelle(10, ppp);
        for (int n = 0; n < 5; ++n) {
            const int w = Echelle(largeurs[n], ppp);
            // The rule stands midway between two texts. At 96 dpi the first text runs from 10 to
            // 202, the rule is at 206 and the second text starts at 210.
            if (n > 0)
                RemplirRect(*p, QRect(x - Echelle(4, ppp), r.top(), 1, r.height()), c.Bordure);
            PreparerPolice(*p, Polices().Nom, Polices().Taille, n == 0, texte, ppp);
            EcrireTexte(*p, valeurs[n], QRect(x, r.top(), w - Echelle(8, ppp), r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
            x += w;
        }
    }
    // The height does not depend on the row, which the uniform item sizes set on the list rely on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), Echelle(26, PixelsParPouce(option.widget)));
    }

private:
    const TxFicheTiers& FTiers;
};

// Places a button 30 high at lengths given for 96 dpi and returns it, so that the caller can hook
// OnClick. The name becomes the object name and is not translated.
TZov_Bouton* Bouton(QWidget* parent, const char* nom, const QString& libelle, int x, int y, int w, TxGenreBouton genre,
                    int glyphe)
{
    auto* b = xPlacer(new TZov_Bouton, parent, x, y, w, 30);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetGenre(genre);
    b->SetLibelle(libelle);
    b->SetGlyphe(glyphe);
    return b;
}

} // namespace

TxVueFicheTiers::TxVueFicheTiers(QWidget* parent) : TxVueFiche(parent)
{
    // Both indexes are positions in the lists of FTiers, and -1 stands for no selection until
    // TiersCharge sets them.
    FIdxAdresse = -1;
    FIdxContact = -1;
}

TxObjet TxVueFicheTiers::Designation() { return TxObjet::La(Traduire("fiche")); }

// Names the record by its title and its code, as « Atelier (C001) ». TitreTiers falls back to the
// code when there is no name, hence the comparison, which avoids « C001 (C001) ».
TxObjet TxVueFicheTiers::ObjetSupprime()
{
    const QString nom = TitreTiers(QString());
    const QString code = Rogner(FTiers.Code);
    return Sorte().Suivi(nom.isEmpty() || nom == code ? code : Format(QStringLiteral("%s (%s)"), {nom, code}));
}

// Returns the content widget to fill and gives the scroll area back through zone. The area has no
// parent yet: the calling method hands it to Sections(), while the area itself takes ownership of
// the content.
QWidget* TxVueFicheTiers::Page(QScrollArea*& zone, int hauteur)
{
    zone = new QScrollArea;
    zone->setFocusPolicy(Qt::NoFocus); // no stop of its own: Tab goes field to field
    zone->setFrameShape(QFrame::NoFrame);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    // The content follows the size of the area but does not go below this minimum; on a smaller
    // window the scroll bars appear instead of the fields being cut.
    contenu->setMinimumSize(Echelle(900), Echelle(hauteur));
    zone->setWidget(contenu);
    zone->setWidgetResizable(true);
    return contenu;
}

// The header comes first. Without AvecIdentite() the company page is not built and
// FOngletEntreprise stays unset, which is why the methods on company data test it.
void TxVueFicheTiers::ConstruirePages()
{
    ConstruireEntete();
    ConstruirePageIdentite();
    if (AvecIdentite())
        ConstruirePageEntreprise();
}

// The header bar paints itself in the surface colour: its fields blend with
// the palette's background, so the palette says the same.
void TxVueFicheTiers::TeinterEntete()
{
    QPalette pal = Entete()->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    Entete()->setPalette(pal);
}

void TxVueFicheTiers::MajTheme()
{
    // The palette holds a colour copied at the time it was set, so it has to be set again when the
    // theme changes.
    TeinterEntete();
    TxVueFiche::MajTheme();
}

void TxVueFicheTiers::ConstruireEntete()
{
    QWidget* e = Entete();
    TeinterEntete();
    const int ppp = PixelsParPouce(this);
    FChCode = xPlacer(new TZov_Champ, e, 20, 10, 170, 0);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(LibelleCode());
    FChCode->SetObligatoire(true);
    FChCode->SetMajuscules(true);
    FChCode->SetLongueurMax(20);
    // A form without identity stops at the code field. The status, VAT, identifier and APE fields
    // then do not exist, so code that touches them has to test AvecIdentite() first.
    if (!AvecIdentite()) {
        DefinirHauteurEntete(zov::Echelle(94, ppp));
        return;
    }
    // The identifier and VAT fields keep two lines under their box for the
    // warning of a wrong key.
    DefinirHauteurEntete(zov::Echelle(180 + HauteurEnteteEnPlus(), ppp));
    FLsStatut = xPlacer(new TZov_ListeDeroulante, e, 210, 10, 210, 0);
    FLsStatut->setObjectName(QStringLiteral("Statut"));
    FLsStatut->SetTitre(Traduire("Statut"));
    FLsStatut->SetAvecCode(false);
    FLsStatut->SetAvecVide(false);
    FLsStatut->OnChange = [this](QObject*) {
        MarquerModifiee();
        // The number tells IdentiteChange which field the user moved: 1 for the status, 2 for the
        // identifier type, 3 for the billing country.
        IdentiteChange(1);
    };
    FCbTva = xPlacer(new TZov_Case, e, 620, 6, 260, 24);
    FCbTva->setObjectName(QStringLiteral("Tva"));
    FCbTva->SetLibelle(Traduire("Assujetti à la TVA"));
    FCbTva->SetCocheADroite(true);
    // Ticking the box bears on the VAT number field alone, so it does not go through
    // IdentiteChange.
    FCbTva->OnChange = [this](QObject*) {
        MajNumeroTva();
        MarquerModifiee();
    };
    FLsTypeIdent = xPlacer(new TZov_ListeDeroulante, e, 20, 84, 210, 0);
    FLsTypeIdent->setObjectName(QStringLiteral("TypeIdentifiant"));
    FLsTypeIdent->SetTitre(Traduire("Type d'identifiant"));
    FLsTypeIdent->SetAvecVide(false);
    FLsTypeIdent->OnChange = [this](QObject*) {
        MarquerModifiee();
        IdentiteChange(2);
    };
    // Placed at 84 and 88 high, the field ends at 172, within the 180 the header has at the least.
    FChIdentifiant = xPlacer(new TZov_Champ, e, 250, 84, 250, 88);
    FChIdentifiant->setObjectName(QStringLiteral("Identifiant"));
    FChIdentifiant->SetTitre(Traduire("Identifiant"));
    FChIdentifiant->SetLongueurMax(20);
    FChNumTva = xPlacer(new TZov_Champ, e, 520, 84, 200, 88);
    FChNumTva->setObjectName(QStringLiteral("NumeroTva"));
    FChNumTva->SetTitre(Traduire("N° TVA intracom."));
    FChNumTva->SetMajuscules(true);
    FChNumTva->SetLongueurMax(20);
    // A wrong key is told at typing, under the field; the record still saves.
    for (TZov_Champ* c : {FChIdentifiant, FChNumTva})
        c->OnChange = [this](QObject*) {
            MarquerModifiee();
            MajAvis();
        };
    FChApe = xPlacer(new TZov_Champ, e, 740, 84, 140, 0);
    FChApe->setObjectName(QStringLiteral("Ape"));
    FChApe->SetTitre(Traduire("Code APE"));
    FChApe->SetMajuscules(true);
    FChApe->SetLongueurMax(6);
    FBtAnnuaire = xPlacer(new TZov_Bouton, e, 430, 31, 180, 34);
    FBtAnnuaire->setObjectName(QStringLiteral("Annuaire"));
    FBtAnnuaire->SetGenre(TxGenreBouton::gbSecondaire);
    FBtAnnuaire->SetDrapeauFrance(true);
    FBtAnnuaire->SetLibelle(Traduire("Annuaire"));
    FBtAnnuaire->setToolTip(Traduire("Reprendre l'entreprise depuis l'annuaire des entreprises de l'État"));
    FBtAnnuaire->OnClick = [this](QObject*) { ChercherDansAnnuaire(); };
    // Called last, so that a derived form adds its own fields to a header whose common ones
    // already exist.
    CompleterEntete();
}

void TxVueFicheTiers::ConstruirePageIdentite()
{
    QWidget* p = Page(FPageIdentite, 450);
    FEtiCompteur = xPlacer(new TZov_Etiquette, p, 20, 16, 240, 20);
    FEtiCompteur->setObjectName(QStringLiteral("CompteurAdresses"));
    FEtiCompteur->SetRole(TxRoleTexte::rtSurtitre);
    FBtAdrSuppr = Bouton(p, "SupprimerAdresse", Traduire("Supprimer"), 760, 10, 120, TxGenreBouton::gbSecondaire, GlypheSupprimer);
    FBtAdrSuppr->OnClick = [this](QObject*) { SupprimerAdresse(); };
    FBtAdrAjout = Bouton(p, "AjouterAdresse", Traduire("Ajouter"), 640, 10, 110, TxGenreBouton::gbSecondaire, GlypheAjouter);
    FBtAdrAjout->OnClick = [this](QObject*) { AjouterAdresse(); };
    FBtAdrSuiv = Bouton(p, "AdresseSuivante", QString(), 590, 10, 36, TxGenreBouton::gbDiscret, GlypheFlecheDroite);
    FBtAdrSuiv->OnClick = [this](QObject*) { AdresseSuivante(); };
    FBtAdrPrec = Bouton(p, "AdressePrecedente", QString(), 550, 10, 36, TxGenreBouton::gbDiscret, GlypheFlecheGauche);
    FBtAdrPrec->OnClick = [this](QObject*) { AdressePrecedente(); };
    FLsCivilite = xPlacer(new TZov_ListeDeroulante, p, 20, 48, 150, 0);
    FLsCivilite->setObjectName(QStringLiteral("Civilite"));
    FLsCivilite->SetTitre(Traduire("Civilité"));
    FLsCivilite->SetOnGerer([this](QObject*) {
        const QString code = FLsCivilite->Valeur();
        // With nothing chosen, the key passed is "0" and not an empty string.
        OuvrirFiche(QStringLiteral("PARAM.CIVILITES.FICHE"), QStringLiteral("PARAM.CIVILITES"), code.isEmpty() ? QStringLiteral("0") : code);
    });
    FLsCivilite->OnChange = [this](QObject*) { MarquerModifiee(); };
    FChNom = xPlacer(new TZov_Champ, p, 190, 48, 690, 0);
    FChNom->setObjectName(QStringLiteral("Nom"));
    FChNom->SetTitre(Traduire("Nom / Raison sociale"));
    FChNom->SetObligatoire(true);
    FChNom->SetLongueurMax(120);
    FChNom->OnChange = [this](QObject*) {
        if (EnChargement())
            return;
        // The name of the main billing address is also the title of the record. It is stored at
        // each keystroke so that the banner follows the typing; the name of another address waits
        // for LireAdresseCourante.
        if (FIdxAdresse >= 0 && FIdxAdresse < FTiers.Adresses.size() && FTiers.Adresses[FIdxAdresse].FacturationPrincipale) {
            FTiers.Adresses[FIdxAdresse].Nom = Rogner(FChNom->Texte());
            MajBandeau();
        }
        MarquerModifiee();
    };
    FMmAdresse = xPlacer(new TZov_Memo, p, 20, 120, 580, 88);
    FMmAdresse->setObjectName(QStringLiteral("Adresse"));
    FMmAdresse->SetTitre(Traduire("Adresse"));
    FCbFacturation = xPlacer(new TZov_Case, p, 620, 140, 250, 24);
    FCbFacturation->setObjectName(QStringLiteral("Facturation"));
    FCbFacturation->SetLibelle(Traduire("Adresse de facturation principale"));
    // The two boxes share one handler; true stands for the billing role, false for the delivery
    // role.
    FCbFacturation->OnChange = [this](QObject*) { RoleChange(true); };
    FCbLivraison = xPlacer(new TZov_Case, p, 620, 166, 250, 24);
    FCbLivraison->setObjectName(QStringLiteral("Livraison"));
    FCbLivraison->SetLibelle(Traduire("Adresse de livraison par défaut"));
    FCbLivraison->OnChange = [this](QObject*) { RoleChange(false); };
    FEtiRoles = xPlacer(new TZov_Etiquette, p, 620, 194, 260, 20);
    FEtiRoles->setObjectName(QStringLiteral("Roles"));
    FEtiRoles->SetRole(TxRoleTexte::rtFaible);
    FChCp = xPlacer(new TZov_Champ, p, 20, 214, 110, 0);
    FChCp->setObjectName(QStringLiteral("CodePostal"));
    FChCp->SetTitre(Traduire("Code postal"));
    FChCp->SetLongueurMax(10);
    FChVille = xPlacer(new TZov_Champ, p, 150, 214, 300, 0);
    FChVille->setObjectName(QStringLiteral("Ville"));
    FChVille->SetTitre(Traduire("Ville"));
    FChVille->SetLongueurMax(60);
    FLsPays = xPlacer(new TZov_ListeDeroulante, p, 470, 214, 190, 0);
    FLsPays->setObjectName(QStringLiteral("Pays"));
    FLsPays->SetTitre(Traduire("Pays"));
    FLsPays->SetOnGerer([this](QObject*) {
        const QString code = FLsPays->Valeur();
        OuvrirFiche(QStringLiteral("PARAM.PAYS.FICHE"), QStringLiteral("PARAM.PAYS"), code.isEmpty() ? QStringLiteral("0") : code);
    });
    FLsPays->OnChange = [this](QObject*) {
        MarquerModifiee();
        // Only the country of the main billing address bears on the VAT rules. Showing another
        // address also changes this list, but under loading, and must not disturb the identity
        // fields.
        if (AvecIdentite() && !EnChargement() && FIdxAdresse >= 0 && FIdxAdresse < FTiers.Adresses.size()
            && FTiers.Adresses[FIdxAdresse].FacturationPrincipale) {
            MajNumeroTva();
            IdentiteChange(3);
        }
    };
    // Ties the postcode, the town and the country together, so it comes after all three have been
    // created.
    FLiaison = xLierVille(this, FChCp, FChVille, FLsPays);
    ConstruireContacts(p, 290);
    Sections()->Ajouter(QStringLiteral("IDENTITE"), Traduire("Identité"), FPageIdentite, GlyphePersonnes);
}

// The offsets are counted from y. With y at 290 the list starts at 326 and, 108 high, ends at 434,
// inside the 450 of the page.
void TxVueFicheTiers::ConstruireContacts(QWidget* p, int y)
{
    FEtiContacts = xPlacer(new TZov_Etiquette, p, 20, y + 6, 240, 20);
    FEtiContacts->setObjectName(QStringLiteral("CompteurContacts"));
    FEtiContacts->SetRole(TxRoleTexte::rtSurtitre);
    FBtCtSuppr = Bouton(p, "SupprimerContact", Traduire("Supprimer"), 760, y, 120, TxGenreBouton::gbSecondaire, GlypheSupprimer);
    FBtCtSuppr->OnClick = [this](QObject*) { SupprimerContact(); };
    FBtCtModif = Bouton(p, "ModifierContact", Traduire("Modifier"), 640, y, 110, TxGenreBouton::gbSecondaire, GlypheModifier);
    FBtCtModif->OnClick = [this](QObject*) { ModifierContact(); };
    FBtCtAjout = Bouton(p, "AjouterContact", Traduire("Ajouter"), 520, y, 110, TxGenreBouton::gbSecondaire, GlypheAjouter);
    FBtCtAjout->OnClick = [this](QObject*) { AjouterContact(); };
    FListeContacts = xPlacer(new TZov_Liste, p, 20, y + 36, 860, 108);
    FListeContacts->setObjectName(QStringLiteral("Contacts"));
    FListeContacts->setFrameShape(QFrame::Box);
    FListeContacts->setUniformItemSizes(true);
    FListeContacts->setItemDelegate(new TxDessinContacts(FTiers, FListeContacts));
    // Follows the selection made by the user. AfficherContacts blocks this signal while it refills
    // the list and sets the index itself.
    connect(FListeContacts, &QListWidget::currentRowChanged, this, [this](int r) {
        FIdxContact = r;
        MajCompteurs();
    });
    connect(FListeContacts, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ModifierContact(); });
    // The height at building becomes the floor that eventFilter keeps when the window is small.
    FListeContacts->setMinimumHeight(FListeContacts->height());
    // The viewport is watched, not the page, because its height is the part really visible once
    // the scroll bars are taken off.
    if (FPageIdentite)
        FPageIdentite->viewport()->installEventFilter(this);
}

// The contacts list reaches down to the bottom of the page.
bool TxVueFicheTiers::eventFilter(QObject* objet, QEvent* e)
{
    if (FPageIdentite && objet == FPageIdentite->viewport() && e->type() == QEvent::Resize && FListeContacts) {
        // At 96 dpi, a viewport 700 high and a list at 326 give 700 - 326 - 8 = 366. A viewport
        // 400 high would give 66, so the list stays at its minimum of 108 and the page scrolls.
        const int bas = FPageIdentite->viewport()->height() - FListeContacts->y() - Echelle(8);
        FListeContacts->resize(FListeContacts->width(), std::max(FListeContacts->minimumHeight(), bas));
    }
    // The event is only observed: it goes on to the base class, and the viewport still gets its
    // resize.
    return TxVueFiche::eventFilter(objet, e);
}

void TxVueFicheTiers::ConstruirePageEntreprise()
{
    QWidget* p = Page(FPageEntreprise, 470);
    Sections()->Ajouter(QStringLiteral("ENTREPRISE"), Traduire("Entreprise"), FPageEntreprise, GlypheInfo);
    FOngletEntreprise = new TxPageEntreprise(this, p);
    FOngletEntreprise->OnActualiser = [this](QObject*) { ActualiserEntreprise(); };
}

// The lists must hold their entries before a record is shown, since AfficherIdentite and
// AfficherAdresseCourante select by code among them.
void TxVueFicheTiers::RemplirListes()
{
    FLsCivilite->Definir(TxReferences::Civilites());
    FLsPays->Definir(TxReferences::Pays());
    if (AvecIdentite()) {
        FLsStatut->Definir(TxReferences::StatutsTiers());
        FLsTypeIdent->Definir(TxReferences::TypesIdentifiant());
    }
}

// A key is that of a new record when it is empty, "0" or a copy key; spaces around it do not
// count.
bool TxVueFicheTiers::EstNouvelle(const QString& cle)
{
    const QString c = Rogner(cle);
    return c.isEmpty() || c == QLatin1String("0") || EstCleCopie(c, Qt::CaseSensitive);
}

// Gives the table and the id under which the history is kept. The key "42" gives 42 and true; "0",
// a negative number or a key that is not a number gives 0 and false, as there is no stored record
// to look up.
bool TxVueFicheTiers::CibleHistorique(QString& table, int64_t& id)
{
    table = QStringLiteral("TIERS");
    bool ok = false;
    id = CleEnreg().toLongLong(&ok);
    if (!ok || id <= 0) {
        id = 0;
        return false;
    }
    return true;
}

// ----- Identity --------------------------------------------------------------------

void TxVueFicheTiers::AfficherIdentite()
{
    // Filling the fields raises their OnChange. Under loading, IdentiteChange returns at once, so
    // the stored values are shown as they are and not adjusted to one another halfway.
    ExecuterEnChargement([&] {
        FChCode->SetTexte(FTiers.Code);
        if (AvecIdentite()) {
            // A record without a status is shown as ENTREPRISE, and one without an identifier type
            // as type 1. LireIdentite then stores what the lists show.
            FLsStatut->ChoisirCode(FTiers.Statut.isEmpty() ? QStringLiteral("ENTREPRISE") : FTiers.Statut);
            FLsTypeIdent->ChoisirCode(QString::number(FTiers.TypeIdentifiant > 0 ? FTiers.TypeIdentifiant : 1));
            FChIdentifiant->SetTexte(FTiers.Identifiant);
            FChApe->SetTexte(FTiers.CodeApe);
            FCbTva->SetCoche(FTiers.AssujettiTva);
            FChNumTva->SetTexte(FTiers.NumeroTva);
        }
    });
    AfficherAdresseCourante();
}

// Copies the header and the address on screen into FTiers. Whatever checks or writes FTiers has to
// call it first, otherwise it works on the values from before the typing.
void TxVueFicheTiers::LireIdentite()
{
    FTiers.Code = Rogner(FChCode->Texte());
    if (AvecIdentite()) {
        FTiers.Statut = FLsStatut->Valeur();
        bool ok = false;
        const int t = FLsTypeIdent->Valeur().toInt(&ok);
        FTiers.TypeIdentifiant = ok ? t : 1;
        FTiers.Identifiant = Rogner(FChIdentifiant->Texte());
        FTiers.CodeApe = Rogner(FChApe->Texte());
        FTiers.AssujettiTva = FCbTva->Coche();
        FTiers.NumeroTva = Rogner(FChNumTva->Texte());
    }
    LireAdresseCourante();
}

// Fits the identifier, APE and VAT fields to the status on screen. It does not change the status
// or the type itself, so it can be called under loading as well, as ReprendreEntreprise does.
void TxVueFicheTiers::StatutChange()
{
    if (!AvecIdentite())
        return;
    FLsTypeIdent->setEnabled(true);
    FCbTva->setEnabled(true);
    const bool particulier = FLsStatut->Valeur().compare(QStringLiteral("PARTICULIER"), Qt::CaseInsensitive) == 0;
    if (!particulier) {
        FChIdentifiant->setEnabled(true);
        FChApe->setEnabled(true);
        bool ok = false;
        const int t = FLsTypeIdent->Valeur().toInt(&ok);
        // The title of the field follows the identifier type; a type that cannot be read counts as
        // 1.
        FChIdentifiant->SetTitre(TxReferences::LibelleIdentifiant(ok ? t : 1));
        // The SIREN the e-invoice and the directory ask for is typed here.
        FChIdentifiant->SetIndication((ok ? t : 1) == 1 ? Traduire("SIREN (9 chiffres) ou SIRET (14)") : QString());
    } else {
        // A private individual has neither identifier nor APE code: both are emptied, not just
        // disabled, so that LireIdentite does not store the old values. Going back to another
        // status enables them again but does not bring the text back.
        ExecuterEnChargement([&] {
            FChIdentifiant->SetTexte(QString());
            FChApe->SetTexte(QString());
        });
        FChIdentifiant->setEnabled(false);
        FChApe->setEnabled(false);
        FChIdentifiant->SetTitre(Traduire("Identifiant (sans objet)"));
        FChIdentifiant->SetIndication(QString());
    }
    // Both come last, as they read the status and the texts just set.
    MajNumeroTva();
    MajAvis();
}

// Checks what is being typed without storing it: the values on screen go into a copy of the
// record, and FTiers stays as it was until LireIdentite.
void TxVueFicheTiers::MajAvis()
{
    TxFicheTiers t = FTiers;
    if (AvecIdentite()) {
        t.Statut = FLsStatut->Valeur();
        bool ok = false;
        const int type = FLsTypeIdent->Valeur().toInt(&ok);
        t.TypeIdentifiant = ok ? type : 1;
        t.Identifiant = FChIdentifiant->Texte();
        t.NumeroTva = FChNumTva->Texte();
    }
    LireChampsAvis(t);
    // The first two names are the object names given in ConstruireEntete; renaming a field there
    // means renaming it here.
    PoserAvis(this, {QStringLiteral("Identifiant"), QStringLiteral("NumeroTva"), QStringLiteral("Iban"), QStringLiteral("Bic")},
              TxTiers::Avertissements(t));
}

// The number can be typed only when the status, the VAT box and the zone of the country together
// call for one. For a private individual it is also emptied; in the other cases a number already
// typed stays, even while the field is disabled.
void TxVueFicheTiers::MajNumeroTva()
{
    if (!AvecIdentite())
        return;
    FChNumTva->setEnabled(NumeroTvaAttendu(FLsStatut->Valeur(), FCbTva->Coche(), ZonePays()));
    if (FLsStatut->Valeur().compare(QStringLiteral("PARTICULIER"), Qt::CaseInsensitive) == 0)
        ExecuterEnChargement([&] { FChNumTva->SetTexte(QString()); });
}

// Reads the zone of the country on screen from the PAYS table at each call. No country, or a
// closed connection, gives an empty zone; so does a code the table does not hold.
QString TxVueFicheTiers::ZonePays() const
{
    const QString pays = FLsPays ? FLsPays->Valeur() : QString();
    if (pays.isEmpty() || !Connexion().EstOuverte())
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT ZONE FROM PAYS WHERE CODE = ?"), {pays}, QString()));
}

// Takes the state on screen, has AccorderIdentite work out a consistent one from the field the
// user moved, and writes back what differs. Nothing happens under loading, so a stored record is
// not altered by being shown.
void TxVueFicheTiers::IdentiteChange(int changement)
{
    if (!AvecIdentite() || EnChargement() || FEcritureInterne)
        return;
    // The writes below may raise OnChange, which leads back here. The flag makes those calls
    // return at once, so one change by the user gives one adjustment and not a chain of them.
    FEcritureInterne = true;
    try {
        TxEtatIdentite etat;
        etat.Statut = FLsStatut->Valeur();
        bool ok = false;
        const int t = FLsTypeIdent->Valeur().toInt(&ok);
        etat.TypeIdentifiant = ok ? t : 1;
        etat.AssujettiTva = FCbTva->Coche();
        etat.CategorieVente = CategorieVenteAffichee();
        etat.ZonePays = ZonePays();
        const TxEtatIdentite r =
            AccorderIdentite(etat, uint8_t(changement), ChampsDeduits(), CategorieVenteDeZone(etat.ZonePays));
        // A field that already agrees is left alone, which avoids a needless OnChange.
        if (r.Statut != etat.Statut)
            FLsStatut->ChoisirCode(r.Statut);
        if (r.TypeIdentifiant != etat.TypeIdentifiant)
            FLsTypeIdent->ChoisirCode(QString::number(r.TypeIdentifiant));
        if (r.AssujettiTva != etat.AssujettiTva)
            FCbTva->SetCoche(r.AssujettiTva);
        if (r.CategorieVente != etat.CategorieVente)
            PoserCategorieVente(r.CategorieVente);
    } catch (...) {
        // The flag has to fall on failure too, for instance when the query of ZonePays throws;
        // left up, it would turn off every later adjustment in this form.
        FEcritureInterne = false;
        throw;
    }
    FEcritureInterne = false;
    // Called after the flag has fallen and once for all the fields, so that the titles and enabled
    // states match the final state.
    StatutChange();
}

// ----- Company data -----------------------------------------------------------------

void TxVueFicheTiers::EnregistrerEntreprise(int32_t id)
{
    if (!FEntrepriseASauver || id <= 0)
        return;
    // The id is set here because a new record only receives one when it is written.
    FEntreprise.IdTiers = id;
    TxTiersEntreprise::Enregistrer(FEntreprise);
    FEntrepriseASauver = false;
}

// Writes the record, then its company data, inside one transaction. The callback gets a copy of
// FTiers, so what it changes there does not reach the form; an id of 0 or less skips the company
// data and is returned as it is.
int32_t TxVueFicheTiers::EnregistrerAvecEntreprise(const std::function<int32_t(TxFicheTiers&)>& enregistrer)
{
    TxFicheTiers tiers = FTiers;
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        id = enregistrer(tiers);
        if (id > 0)
            EnregistrerEntreprise(id);
    });
    return id;
}

// Takes over the company data of the record being copied. It has to run after TiersCharge, which
// would replace FEntreprise and lower the flag.
void TxVueFicheTiers::ReprendreEntrepriseCopiee(int32_t idSource)
{
    if (!FOngletEntreprise || idSource <= 0)
        return;
    const TxEntrepriseTiers source = TxTiersEntreprise::Lire(idSource);
    FEntreprise = source;
    // The copy belongs to no stored record yet: the link to the source is cut, and
    // EnregistrerEntreprise sets the new id.
    FEntreprise.IdTiers = 0;
    FEntreprise.Existant = false;
    // A source without company data leaves nothing to save.
    FEntrepriseASauver = source.Existant;
    FOngletEntreprise->Montrer(FEntreprise);
}

void TxVueFicheTiers::ActualiserEntreprise()
{
    if (Consultation() || !FOngletEntreprise)
        return;
    // The SIREN is the first nine characters of a SIRET: « 123 456 789 00012 » loses its spaces
    // and gives 123456789.
    QString siren = Rogner(FChIdentifiant->Texte()).remove(u' ').left(9);
    // If the field is too short or holds another type of identifier, the SIREN of the company data
    // already on the form is used instead.
    if (siren.size() != 9 || FLsTypeIdent->Valeur() != QLatin1String("1"))
        siren = FEntreprise.Siren;
    if (siren.size() != 9) {
        Alerter(TraduirePhrase("La fiche n'a pas de SIRET : reprenez d'abord l'entreprise par le bouton Annuaire."));
        return;
    }
    QVector<TxEtablissementAnnuaire> r;
    try {
        // One result is enough, since the search is by SIREN and only the first is read below.
        r = TxAnnuaire::Chercher(QString(), QString(), siren, 1);
    } catch (const ExAnnuaire& e) {
        MontrerException(e);
        return;
    }
    if (r.isEmpty()) {
        Alerter(Format(Traduire("L'annuaire ne connaît pas le SIREN %s."), {siren}));
        return;
    }
    // The refreshed data is shown but not yet written: the flag has EnregistrerEntreprise do it
    // when the form is saved.
    FEntreprise.DepuisAnnuaire(r[0]);
    FEntreprise.IdTiers = FTiers.Id;
    FEntreprise.Existant = true;
    FEntrepriseASauver = true;
    FOngletEntreprise->Montrer(FEntreprise);
    MarquerModifiee();
}

void TxVueFicheTiers::ChercherDansAnnuaire()
{
    if (Consultation() || !AvecIdentite())
        return;
    TxEtablissementAnnuaire e;
    // The name and postcode on screen start the search. False leaves the form untouched.
    if (xChercherEntreprise(Rogner(FChNom->Texte()), Rogner(FChCp->Texte()), e))
        ReprendreEntreprise(e);
}

void TxVueFicheTiers::ReprendreEntreprise(const TxEtablissementAnnuaire& e)
{
    if (FOngletEntreprise) {
        FEntreprise.DepuisAnnuaire(e);
        FEntreprise.IdTiers = FTiers.Id;
        FEntreprise.Existant = true;
        FEntrepriseASauver = true;
        FOngletEntreprise->Montrer(FEntreprise);
    }
    // The directory gives a whole identity at once. Under loading, IdentiteChange does not run, so
    // it cannot adjust one value while the next ones are still the old ones.
    ExecuterEnChargement([&] {
        FLsStatut->ChoisirCode(TxAnnuaire::StatutDeNature(e.NatureJuridique));
        FLsTypeIdent->ChoisirCode(QStringLiteral("1"));
        // Comes before the texts: it sets the enabled fields for the new status, and would empty
        // the identifier and the APE code of a private individual if it ran after them.
        StatutChange();
        FChIdentifiant->SetTexte(e.Siret);
        FChApe->SetTexte(e.Ape);
        FCbTva->SetCoche(true);
        FChNumTva->SetTexte(e.Tva);
        MajNumeroTva();
        if (FIdxAdresse >= 0 && FIdxAdresse < FTiers.Adresses.size()) {
            const QString civilite = TxAnnuaire::CiviliteDeNature(e.NatureJuridique);
            // A legal form without a matching title keeps the one already chosen.
            if (!civilite.isEmpty())
                FLsCivilite->ChoisirCode(civilite);
            FChNom->SetTexte(e.RaisonSociale);
            FMmAdresse->SetTexte(e.Adresse);
            FChCp->SetTexte(e.CodePostal);
            FChVille->SetTexte(e.Ville);
            // Only a two-letter code is taken; otherwise the country on the form stays.
            if (e.Pays.size() == 2)
                FLsPays->ChoisirCode(e.Pays);
            // The fields were filled by the program, so the address is copied into FTiers here:
            // MajBandeau below takes its title from FTiers, not from the field.
            LireAdresseCourante();
        }
    });
    for (const TxDirigeantAnnuaire& d : e.Dirigeants) {
        const QString nom = TxAnnuaire::NomDirigeant(d);
        if (nom.isEmpty())
            continue;
        // Names are compared without case or outer spaces, against the contacts added in this same
        // loop too, so an officer listed twice gives one contact.
        const bool connu = std::any_of(FTiers.Contacts.begin(), FTiers.Contacts.end(), [&](const TxContactTiers& c) {
            return Rogner(c.Nom).compare(nom, Qt::CaseInsensitive) == 0;
        });
        if (connu)
            continue;
        TxContactTiers c;
        c.Vider();
        c.Actif = true;
        c.Nouvelle = true;
        c.Nom = nom;
        c.Fonction = d.Qualite;
        FTiers.Contacts.push_back(c);
    }
    AfficherContacts();
    MajBandeau();
    MarquerModifiee();
}

// Sets the selections for a record just loaded: its main billing address, or else the first one,
// and its first contact. An index of 0 on an empty list is accepted, as AfficherAdresseCourante
// checks it against the size.
void TxVueFicheTiers::TiersCharge()
{
    FIdxAdresse = FTiers.IndexFacturationPrincipale();
    if (FIdxAdresse < 0)
        FIdxAdresse = 0;
    FIdxContact = FTiers.Contacts.isEmpty() ? -1 : 0;
    if (FOngletEntreprise) {
        FEntreprise = TxTiersEntreprise::Lire(FTiers.Id);
        // What was read is what is stored, so there is nothing to save until the directory or a
        // copy brings new data.
        FEntrepriseASauver = false;
        FOngletEntreprise->Montrer(FEntreprise);
    }
}

// Checks FTiers, not the fields, so LireIdentite must have run before. It stops at the first
// refusal and leads the user to the field at fault.
bool TxVueFicheTiers::ValiderTiers()
{
    if (CodePris(FTiers.Code, FTiers.Id)) {
        // The page is brought forward before the focus is given.
        Sections()->Activer(QStringLiteral("IDENTITE"));
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    const int f = FTiers.IndexFacturationPrincipale();
    if (f < 0) {
        AfficherErreur(TraduirePhrase("Aucune adresse ne porte le rôle de facturation."));
        return false;
    }
    if (Rogner(FTiers.Adresses[f].Nom).isEmpty()) {
        Sections()->Activer(QStringLiteral("IDENTITE"));
        // The address without a name may not be the one on screen. It is shown first, so that the
        // refusal falls on its own name field.
        FIdxAdresse = f;
        AfficherAdresseCourante();
        FChNom->Refuser(Traduire("Le nom de l'adresse principale est obligatoire"));
        FChNom->Focaliser();
        return false;
    }
    // Warnings only: the record saves with them.
    MajAvis();
    return true;
}

void TxVueFicheTiers::MontrerContacts()
{
    if (FListeContacts && FPageIdentite)
        FPageIdentite->ensureWidgetVisible(FListeContacts);
}

// ----- Addresses --------------------------------------------------------------------

void TxVueFicheTiers::AfficherAdresseCourante()
{
    ExecuterEnChargement([&] {
        // An index outside the list shows an emptied address with its fields disabled, so nothing
        // can be typed that has no address to go to.
        const bool valide = FIdxAdresse >= 0 && FIdxAdresse < FTiers.Adresses.size();
        TxAdresseTiers a;
        a.Vider();
        if (valide)
            a = FTiers.Adresses[FIdxAdresse];
        for (QWidget* w : std::initializer_list<QWidget*>{FLsCivilite, FChNom, FMmAdresse, FChCp, FChVille, FLsPays})
            w->setEnabled(valide);
        // A code that is empty or no longer in the list clears the selection; otherwise the title
        // of the previous address would stay and be read back into this one.
        if (!FLsCivilite->ChoisirCode(a.Civilite))
            FLsCivilite->SetIndexElement(-1);
        FChNom->SetTexte(a.Nom);
        FMmAdresse->SetTexte(a.Adresse);
        FChCp->SetTexte(a.CodePostal);
        FChVille->SetTexte(a.Ville);
        if (!FLsPays->ChoisirCode(a.Pays))
            FLsPays->SetIndexElement(-1);
        FCbFacturation->SetCoche(a.FacturationPrincipale);
        FCbLivraison->SetCoche(a.LivraisonPrincipale);
        AfficherContacts();
        MajCompteurs();
    });
}

// Stores the fields in the address at FIdxAdresse, so it must run before that index changes. The
// two roles are not read here: RoleChange writes them straight into FTiers.
void TxVueFicheTiers::LireAdresseCourante()
{
    if (FIdxAdresse < 0 || FIdxAdresse >= FTiers.Adresses.size())
        return;
    TxAdresseTiers& a = FTiers.Adresses[FIdxAdresse];
    a.Civilite = FLsCivilite->Valeur();
    a.Nom = Rogner(FChNom->Texte());
    a.Adresse = FMmAdresse->Texte();
    a.CodePostal = Rogner(FChCp->Texte());
    a.Ville = Rogner(FChVille->Texte());
    a.Pays = FLsPays->Valeur();
}

void TxVueFicheTiers::MajCompteurs()
{
    const int n = int(FTiers.Adresses.size());
    // Indexes count from 0 and the labels from 1: index 1 of three addresses shows « Adresse 2 / 3
    // », with both arrows enabled.
    FEtiCompteur->SetTexte(n == 0 ? Traduire("Aucune adresse") : Format(Traduire("Adresse %d / %d"), {FIdxAdresse + 1, n}));
    const int k = int(FTiers.Contacts.size());
    FEtiContacts->SetTexte(k == 0 ? Traduire("Aucun contact")
                                  : Format(TraduirePluriel(QStringLiteral("%d contact"), QStringLiteral("%d contacts"), k), {k}));
    const int f = FTiers.IndexFacturationPrincipale(), l = FTiers.IndexLivraisonPrincipale();
    // Shown only when both roles are held; otherwise the line stays empty.
    FEtiRoles->SetTexte(f >= 0 && l >= 0 ? Format(Traduire("Facturation : adresse %d · Livraison : adresse %d"), {f + 1, l + 1})
                                         : QString());
    FBtAdrPrec->setEnabled(FIdxAdresse > 0);
    FBtAdrSuiv->setEnabled(FIdxAdresse < n - 1);
    // The last address cannot be removed, the same rule SupprimerAdresse keeps.
    FBtAdrSuppr->setEnabled(n > 1);
    FBtCtModif->setEnabled(FIdxContact >= 0);
    FBtCtSuppr->setEnabled(FIdxContact >= 0);
}

void TxVueFicheTiers::AdressePrecedente()
{
    if (FIdxAdresse <= 0)
        return;
    LireAdresseCourante();
    --FIdxAdresse;
    AfficherAdresseCourante();
}

void TxVueFicheTiers::AdresseSuivante()
{
    // On an empty list the size less one is -1, so the method returns here as well.
    if (FIdxAdresse >= FTiers.Adresses.size() - 1)
        return;
    LireAdresseCourante();
    ++FIdxAdresse;
    AfficherAdresseCourante();
}

void TxVueFicheTiers::AjouterAdresse()
{
    // What was typed in the address on screen is kept before the new one takes its place.
    LireAdresseCourante();
    TxAdresseTiers a;
    a.Vider();
    a.Nouvelle = true;
    a.Ordre = int32_t(FTiers.Adresses.size()) + 1;
    if (FIdxAdresse >= 0 && FIdxAdresse < FTiers.Adresses.size())
        a.Pays = FTiers.Adresses[FIdxAdresse].Pays;
    FTiers.Adresses.push_back(a);
    FIdxAdresse = int(FTiers.Adresses.size()) - 1;
    AfficherAdresseCourante();
    MarquerModifiee();
    FChNom->Focaliser();
}

void TxVueFicheTiers::SupprimerAdresse()
{
    if (FTiers.Adresses.size() <= 1) {
        Informer(TraduirePhrase("Une fiche garde au moins une adresse."));
        return;
    }
    if (FIdxAdresse < 0 || FIdxAdresse >= FTiers.Adresses.size())
        return;
    if (!Confirmer(Format(Traduire("Supprimer l'adresse %d ?"), {FIdxAdresse + 1}), {}, TxGenreBouton::gbDanger))
        return;
    // The fields are not read back first, as what they show leaves with the address.
    const TxAdresseTiers partie = FTiers.Adresses.takeAt(FIdxAdresse);
    // The roles must stay held, since ValiderTiers refuses a record without a billing address. At
    // least one address is left, so position 0 exists: if the first of three is removed, the
    // former second one inherits its roles.
    if (partie.FacturationPrincipale)
        FTiers.Adresses[0].FacturationPrincipale = true;
    if (partie.LivraisonPrincipale)
        FTiers.Adresses[0].LivraisonPrincipale = true;
    // The address that follows slides into the place of the removed one. After the last of three,
    // index 2 becomes 1.
    FIdxAdresse = std::min(FIdxAdresse, int(FTiers.Adresses.size()) - 1);
    AfficherAdresseCourante();
    MajBandeau();
    MarquerModifiee();
}

// A role moves by ticking the box on another address; it cannot simply be dropped.
void TxVueFicheTiers::RoleChange(bool facturation)
{
    if (EnChargement() || FIdxAdresse < 0 || FIdxAdresse >= FTiers.Adresses.size())
        return;
    TZov_Case* c = facturation ? FCbFacturation : FCbLivraison;
    if (!c->Coche()) {
        // The tick is put back under loading, so that this write does not come back through
        // RoleChange as a choice of the user.
        ExecuterEnChargement([&] { c->SetCoche(true); });
        Informer(TxPhrase::DuProgramme(facturation ? Traduire("Une adresse de facturation est obligatoire. Pour la déplacer, cochez la case sur une "
                                        "autre adresse.")
                             : Traduire("Une adresse de livraison par défaut est obligatoire. Pour la déplacer, cochez la case "
                                        "sur une autre adresse.")));
        return;
    }
    // One pass gives the role to the address on screen and takes it from the others: with three
    // addresses and index 2, the flags become false, false, true.
    for (int i = 0; i < FTiers.Adresses.size(); ++i)
        (facturation ? FTiers.Adresses[i].FacturationPrincipale : FTiers.Adresses[i].LivraisonPrincipale) = i == FIdxAdresse;
    MajCompteurs();
    if (facturation)
        MajBandeau();
    MarquerModifiee();
}

// ----- Contacts ---------------------------------------------------------------------

void TxVueFicheTiers::AfficherContacts()
{
    // Clearing and refilling the list moves its current row. Unblocked, the signal would overwrite
    // FIdxContact before it is used below to restore the selection.
    const QSignalBlocker bloque(FListeContacts);
    FListeContacts->clear();
    for (const TxContactTiers& c : FTiers.Contacts)
        FListeContacts->addItem(c.Nom);
    // The empty case is apart because std::clamp needs an upper bound no lower than the lower one,
    // and here it would be -1.
    if (FTiers.Contacts.isEmpty()) {
        FIdxContact = -1;
    } else {
        // Keeps the selection where it can: with three contacts, index 4 becomes 2 and -1 becomes
        // 0.
        FIdxContact = std::clamp(FIdxContact, 0, int(FTiers.Contacts.size()) - 1);
        FListeContacts->setCurrentRow(FIdxContact);
    }
    FListeContacts->MajBarre();
    MajCompteurs();
}

void TxVueFicheTiers::AjouterContact()
{
    TxContactTiers c;
    c.Vider();
    c.Nouvelle = true;
    // The contact is filled in apart from the list, so giving up leaves the record and its
    // modified mark alone.
    if (!xSaisirContact(c, Traduire("Nouveau contact")))
        return;
    FTiers.Contacts.push_back(c);
    FIdxContact = int(FTiers.Contacts.size()) - 1;
    AfficherContacts();
    MarquerModifiee();
}

void TxVueFicheTiers::ModifierContact()
{
    // A double click leads here too, without passing by the button and its enabled state, so the
    // index is checked again.
    if (FIdxContact < 0 || FIdxContact >= FTiers.Contacts.size())
        return;
    // The dialogue works on a copy, which replaces the contact only once it is accepted.
    TxContactTiers c = FTiers.Contacts[FIdxContact];
    if (!xSaisirContact(c, Format(Traduire("Contact : %s"), {c.Nom})))
        return;
    FTiers.Contacts[FIdxContact] = c;
    AfficherContacts();
    MarquerModifiee();
}

void TxVueFicheTiers::SupprimerContact()
{
    if (FIdxContact < 0 || FIdxContact >= FTiers.Contacts.size())
        return;
    if (!Confirmer(Format(Traduire("Supprimer le contact %s ?"), {FTiers.Contacts[FIdxContact].Nom}), {}, TxGenreBouton::gbDanger))
        return;
    FTiers.Contacts.removeAt(FIdxContact);
    // Removing the last of three moves the selection from 2 to 1; removing the only one leaves -1.
    FIdxContact = FTiers.Contacts.isEmpty() ? -1 : std::min(FIdxContact, int(FTiers.Contacts.size()) - 1);
    AfficherContacts();
    MarquerModifiee();
}

// The title is the name of the main billing address. Without one, a new record takes the text
// given and a stored one its code.
QString TxVueFicheTiers::TitreTiers(const QString& nouveau) const
{
    const int f = FTiers.IndexFacturationPrincipale();
    const QString nom = f >= 0 ? Rogner(FTiers.Adresses[f].Nom) : QString();
    if (!nom.isEmpty())
        return nom;
    return FTiers.EstNouvelle() ? nouveau : FTiers.Code;
}

void TxVueFicheTiers::ChoisirDevise()
{
    if (Consultation())
        return;
    // EUR is only the proposal the choice opens on: if the user gives up, an empty currency stays
    // empty in the record.
    QString devise = FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise;
    if (!xChoisirDeviseFiche(devise))
        return;
    FTiers.Devise = devise;
    PoserDevise(xLibelleDevise(devise));
    MarquerModifiee();
}

} // namespace zov
