/*
 * Edits one manufacturing document, held whole in FPiece, through two linked grids: its
 * nomenclatures above, the components of the current nomenclature below. The grids call back into
 * FPiece to read and write cells, so a change to the lines must be followed by a new row count, a
 * repaint and MajBesoins. Charger builds FPiece from the opening key and fills the controls; date,
 * depot and description return to it only in Ecrire, after the checks of Valider. Once
 * FPiece.Existant is true the content is frozen, and SupprimerFiche can only cancel the document.
 */
#include "screens/21-stock/FicheFabrication.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "screens/21-stock/Lots.h"
#include "screens/21-stock/ReglesStock.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Sections.h"

#include <QElapsedTimer>
#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The position here is the column number: the constructor must add the columns in this order, and
// LireLigne switches on the plain numbers. "QTE" is 2, "LOT" is 4.
const char* const ClesLignes[] = {"ARTICLE", "LIBELLE", "QTE", "UNITE", "LOT", "REVIENT", "APRES", "ETAT"};
// Column numbers of the components grid, in the order in which the constructor adds them;
// LireBesoin switches on them.
enum { bArticle, bLibelle, bNature, bQte, bUnite, bVentil, bCout };

} // namespace

QVector<TxCodeLibelle> xTypesFabrication()
{
    return {{QStringLiteral("ORDFAB"), Traduire("Ordre de fabrication")}, {QStringLiteral("BONFAB"), Traduire("Bon de fabrication")}};
}

// An unknown code comes back unchanged, so the caller still has something to show.
QString xLibelleTypeFabrication(const QString& code)
{
    for (const TxCodeLibelle& t : xTypesFabrication())
        if (t.Code.compare(code, Qt::CaseInsensitive) == 0)
            return t.Libelle;
    return code;
}

QString xFormatQuantite(double quantite)
{
    // Grouped thousands, at most four decimals, no trailing zeros.
    QString t = FormaterDecimales(quantite, 4);
    const int virgule = int(t.indexOf(SeparateurDecimal));
    // Zeros are cut only behind a decimal mark, otherwise 100 would shrink to 1. With a comma as
    // the mark, 12,5000 becomes 12,5, and 3,0000 becomes "3," and then 3.
    if (virgule >= 0) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(SeparateurDecimal))
            t.chop(1);
    }
    return t;
}

// Reads the key that opens the form. "DEPUIS:42" is a slip to make from order 42, "ORDFAB" or
// "BONFAB" a blank document of that type, "57" the stored document 57. An empty key is a new
// document of the default type; other text is not marked as new. The prefix is tested first
// because it also contains a colon.
TxCleFicheFabrication LireCleFicheFabrication(const QString& cle)
{
    TxCleFicheFabrication k;
    const QString c = Rogner(cle);
    if (c.startsWith(QLatin1String("DEPUIS:"), Qt::CaseInsensitive)) {
        k.TypePiece = QStringLiteral("BONFAB");
        // Text that is not a number gives 0, which Charger does not take for an order.
        k.IdOrdre = Rogner(c.mid(7)).toLongLong();
        return k;
    }
    // Only the part before the colon counts: ApresEnregistrement appends a changing number, as in
    // "BONFAB:5001", just to make the key differ.
    const QString tete = Rogner(c.section(u':', 0, 0));
    if (Est(tete, "ORDFAB") || Est(tete, "BONFAB")) {
        k.TypePiece = tete.toUpper();
        return k;
    }
    bool ok = false;
    const qint64 id = c.toLongLong(&ok);
    if (ok && id > 0) {
        k.IdPiece = id;
        k.Nouvelle = false;
        return k;
    }
    k.Nouvelle = c.isEmpty();
    return k;
}

// The match is exact, case included; an unknown key gives -1, which equals no real column.
int TxVueFicheFabrication::Colonne(const char* cle)
{
    for (int i = 0; i < int(std::size(ClesLignes)); ++i)
        if (qstrcmp(ClesLignes[i], cle) == 0)
            return i;
    return -1;
}

TxVueFicheFabrication::TxVueFicheFabrication(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fabrication"));
    QWidget* contenu = nullptr;
    FPageGeneral = PageDefilee(this, 950, 650, Qt::ScrollBarAlwaysOff, contenu);

    FLsType = xPlacer(new TZov_ListeDeroulante, contenu, 20, 12, 230, 72);
    FLsType->setObjectName(QStringLiteral("Type"));
    FLsType->SetTitre(Traduire("Type de document"));
    FLsType->SetAvecVide(false);
    FLsType->Definir(xTypesFabrication());
    FDtDate = xPlacer(new TZov_Date, contenu, 270, 12, 150, 72);
    FDtDate->setObjectName(QStringLiteral("Date"));
    FDtDate->SetTitre(Traduire("Date"));
    FLsDepot = xPlacer(new TZov_ListeDeroulante, contenu, 440, 12, 280, 72);
    FLsDepot->setObjectName(QStringLiteral("Depot"));
    FLsDepot->SetTitre(Traduire("Dépôt"));
    FLsDepot->SetAvecVide(false);
    FLsDepot->SetMessage(Traduire("Les composantes en sortent, le produit fini y entre"));
    FChDescription = xPlacer(new TZov_Champ, contenu, 740, 12, 190, 72);
    FChDescription->setObjectName(QStringLiteral("Description"));
    FChDescription->SetTitre(Traduire("Description"));
    FChDescription->SetLongueurMax(50);
    FEtiEtat = xPlacer(new TZov_Etiquette, contenu, 20, 96, 910, 40);
    FEtiEtat->setObjectName(QStringLiteral("Etat"));
    FEtiEtat->SetRole(TxRoleTexte::rtFaible);
    FEtiEtat->SetMultiligne(true);
    AjouterEtiquette(contenu, Traduire("Nomenclatures à fabriquer"), 20, 142, 600, TxRoleTexte::rtSurtitre);

    FTabLignes = xPlacer(new TZov_Tableau, contenu, 20, 164, 910, 130);
    FTabLignes->setObjectName(QStringLiteral("Lignes"));
    FTabLignes->SetLignesLibres(false);
    FTabLignes->SetMessageVide(Traduire("Aucune ligne : ajoutez une nomenclature à fabrication préalable."));
    {
        QVector<TxColonneTableau> c;
        auto col = [&](const char* cle, const char* titre, int l, TxTypeCellule type, bool droite = false) {
            c << ColonneTableau(QString::fromLatin1(cle), Traduire(titre), l, type);
            c.last().Droite = droite;
        };
        // These calls follow the order of ClesLignes; inserting a column means changing that array
        // and the switch in LireLigne too.
        col("ARTICLE", "Nomenclature", 130, ceFige);
        col("LIBELLE", "Libellé", 260, ceFige);
        col("QTE", "Quantité", 90, ceNombre, true);
        c.last().Decimales = 4;
        col("UNITE", "Unité", 56, ceFige);
        col("LOT", "N° de lot", 110, ceTexte);
        col("REVIENT", "Prix de revient", 100, ceFige, true);
        col("APRES", "Stock après", 90, ceFige, true);
        col("ETAT", "État", 70, ceFige);
        FTabLignes->DefinirColonnes(c);
    }
    // The grid asks for each cell and hands back each edit, so FPiece.Lignes stays the one copy of
    // the data.
    FTabLignes->OnLireCellule = [this](QObject*, int r, int c) { return LireLigne(r, c); };
    FTabLignes->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireLigne(r, c, v, m);
    };
    // In a stored document, lines in a state other than VALIDE are shown faint; a draft keeps the
    // normal colour.
    FTabLignes->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        if (FPiece.Existant && r >= 0 && r < FPiece.Lignes.size() && FPiece.Lignes[r].Etat != QLatin1String("VALIDE"))
            texte = Couleurs().TexteFaible;
    };
    // The lower grid shows the needs of the current line, so it has to be refilled at each move.
    FTabLignes->OnLigneChangee = [this](QObject*, int) { MajBesoins(); };
    FBtAjouter = AjouterBouton(contenu, Traduire("Ajouter une nomenclature"), 20, 304, 210, TxGenreBouton::gbSecondaire);
    FBtAjouter->setObjectName(QStringLiteral("Ajouter"));
    FBtAjouter->SetGlyphe(GlypheAjouter);
    FBtAjouter->OnClick = [this](QObject*) { AjouterNomenclature(); };
    FBtRetirer = AjouterBouton(contenu, Traduire("Retirer la ligne"), 242, 304, 150, TxGenreBouton::gbDiscret);
    FBtRetirer->setObjectName(QStringLiteral("Retirer"));
    FBtRetirer->SetGlyphe(GlypheSupprimer);
    FBtRetirer->OnClick = [this](QObject*) { RetirerLigne(); };
    AjouterEtiquette(contenu, Traduire("Composantes de la ligne : ce qui sort, et les prestations qui portent leur coût"), 20, 352,
                     700, TxRoleTexte::rtSurtitre);

    FTabBesoins = xPlacer(new TZov_Tableau, contenu, 20, 374, 910, 150);
    FTabBesoins->setObjectName(QStringLiteral("Besoins"));
    FTabBesoins->SetLignesLibres(false);
    FTabBesoins->SetLectureSeule(true);
    FTabBesoins->SetMessageVide(Traduire("Choisissez une ligne : ses composantes s'affichent ici."));
    {
        QVector<TxColonneTableau> c;
        auto col = [&](const char* cle, const char* titre, int l, bool droite = false) {
            c << ColonneTableau(QString::fromLatin1(cle), Traduire(titre), l, ceFige);
            c.last().Droite = droite;
        };
        col("ARTICLE", "Composante", 130);
        col("LIBELLE", "Libellé", 260);
        col("NATURE", "Nature", 100);
        col("QTE", "Quantité", 90, true);
        col("UNITE", "Unité", 56);
        col("VENTIL", "Lots", 110);
        col("COUT", "Coût unitaire", 100, true);
        FTabBesoins->DefinirColonnes(c);
    }
    FTabBesoins->OnLireCellule = [this](QObject*, int r, int c) { return LireBesoin(r, c); };
    // clNone means no special colour, and the grid's own is then left untouched.
    FTabBesoins->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        const TColor c = CouleurBesoin(r);
        if (c != clNone)
            texte = c;
    };
    // Moving between components changes no data, but the lots button depends on whether the
    // current one is tracked by lot.
    FTabBesoins->OnLigneChangee = [this](QObject*, int) { MajCommandes(); };
    FBtVentiler = AjouterBouton(contenu, Traduire("Lots de la composante..."), 20, 534, 190, TxGenreBouton::gbDiscret);
    FBtVentiler->setObjectName(QStringLiteral("Ventiler"));
    FBtVentiler->SetGlyphe(GlypheListe);
    FBtVentiler->OnClick = [this](QObject*) { VentilerComposante(); };
    TZov_Etiquette* aide = xPlacer(new TZov_Etiquette, contenu, 20, 576, 910, 60);
    aide->SetRole(TxRoleTexte::rtFaible);
    aide->SetMultiligne(true);
    aide->SetTexte(Traduire("Un ordre planifié : il pose des reliquats et ne bouge rien ; il se transforme en bon depuis la liste. "
                     "Un bon fabrique à l'enregistrement : une sortie par composante, une entrée du produit fini au prix "
                     "de revient constaté, dans une seule transaction. Un document validé ne se modifie plus : il "
                     "s'annule."));

    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, GlypheCalques);
    DefinirTailleNaturelle(960, 760);
    SurveillerControles(this);
    // FEnPose marks selections made by the code itself; without the test, loading a document would
    // pass for a change of type by the user.
    FLsType->OnSelection = [this](QObject*) {
        if (!FEnPose)
            ChangerType(FLsType->Valeur());
    };
}

// ----- Loading ------------------------------------------------------------------------------

bool TxVueFicheFabrication::EstNouvelle(const QString& cle) { return LireCleFicheFabrication(cle).Nouvelle; }

// Brings the form to the document named by the key. It must also work on a form already used,
// which is why it drops a pending edit and can unfreeze the controls as well as freeze them.
void TxVueFicheFabrication::Charger(const QString& cle)
{
    FEnPose = true;
    FLsDepot->Definir(TxDepots::Actifs());
    // Lowered again before the document is read: an exception there would otherwise leave the flag
    // up and the type list without effect.
    FEnPose = false;
    FMultiDepot = TxPreferences::MultiDepot();
    const TxCleFicheFabrication k = LireCleFicheFabrication(cle);
    // The order comes first, since its key names a slip that does not exist yet: Transformer
    // prepares the piece from the order. Lire fetches a stored one, and whatever is left starts a
    // blank document.
    if (k.IdOrdre > 0)
        FPiece = TxFabrication::Transformer(k.IdOrdre);
    else if (k.IdPiece > 0)
        FPiece = TxFabrication::Lire(k.IdPiece);
    else
        FPiece = TxFabrication::Nouvelle(k.TypePiece);
    FEnPose = true;
    FLsType->ChoisirCode(FPiece.TypePiece);
    // The field takes the day alone; Ecrire works out the document's date from the typed day and
    // the current moment.
    FDtDate->SetValeur(FPiece.DatePiece.SansHeure());
    FLsDepot->ChoisirDonnee(FPiece.IdDepot);
    FChDescription->SetTexte(FPiece.Description);
    FEnPose = false;
    // A cell still being typed belongs to the previous document and must not be written into a
    // line of the new one.
    FTabLignes->AbandonnerSaisie();
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
    if (!FPiece.Lignes.isEmpty())
        FTabLignes->AllerA(0, 0, false);
    FTabLignes->Rafraichir();
    // Freezing comes before MajBesoins, which ends in MajCommandes: the finer rules set there on
    // the same controls have to be applied last.
    if (FPiece.Existant)
        FigerControles(FPageGeneral->widget());
    else
        DefigerControles(FPageGeneral->widget());
    MajEtat();
    MajBesoins();
}

// Writes the sentence telling what the document is and what saving or deleting would do. The order
// of the tests matters: cancelled and transformed are settled first, or a cancelled order would be
// described as valid. The drafts follow, with the slip made from an order ahead of the ordinary
// ones.
void TxVueFicheFabrication::MajEtat()
{
    const QString date = FPiece.DatePiece.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    QString t;
    if (FPiece.Existant && FPiece.Etat == QLatin1String("ANNULE"))
        t = Format(Traduire("%s %s annulé."), {xLibelleTypeFabrication(FPiece.TypePiece), FPiece.Numero});
    else if (FPiece.Existant && FPiece.Etat == QLatin1String("TRANSFORME"))
        t = Format(Traduire("Ordre %s transformé en bon de fabrication : ses reliquats ont été consommés par le bon, il ne "
                     "s'annule plus."),
                   {FPiece.Numero});
    else if (FPiece.Existant && FPiece.EstOrdre())
        t = Format(Traduire("Ordre %s validé le %s : ses reliquats sont posés. Transformer en bon, depuis la liste, fabrique ; "
                     "Supprimer l'annule et rend les reliquats."),
                   {FPiece.Numero, date});
    else if (FPiece.Existant) {
        t = Format(Traduire("Bon %s validé le %s : ses mouvements sont dans l'historique. Supprimer l'annule."),
                   {FPiece.Numero, date});
        if (!FPiece.NumeroOrigine.isEmpty())
            t += u' ' + Format(Traduire("Issu de l'ordre %s."), {FPiece.NumeroOrigine});
    } else if (FPiece.IdPieceOrigine > 0)
        t = Format(Traduire("Bon issu de l'ordre %s : ses lignes sont reprises telles quelles. Enregistrer fabrique et consomme "
                     "les reliquats de l'ordre."),
                   {FPiece.NumeroOrigine});
    else if (FPiece.EstOrdre())
        t = Traduire("Ordre en préparation : Enregistrer le valide, pose les reliquats (fournisseur sur la nomenclature, client "
              "sur ses composantes) et ne bouge rien.");
    else
        t = Traduire("Bon en préparation : Enregistrer fabrique. Ventilez d'abord les composantes suivies par lot.");
    FEtiEtat->SetTexte(t);
}

// Null when no row is current or the row is out of range. The pointer leads into FPiece.Lignes, so
// it must not be kept across an addition, a removal or a reload.
const TxLigneFabrication* TxVueFicheFabrication::LigneCourante() const
{
    const int r = FTabLignes->LigneCourante();
    return r >= 0 && r < FPiece.Lignes.size() ? &FPiece.Lignes[r] : nullptr;
}

// To be called whenever the lines or the current line change. Without a line the lower grid is
// emptied; the commands are refreshed in any case, since the component they referred to may be
// gone.
void TxVueFicheFabrication::MajBesoins()
{
    const TxLigneFabrication* l = LigneCourante();
    FTabBesoins->SetNbLignes(l ? int(l->Besoins.size()) : 0);
    FTabBesoins->Rafraichir();
    MajCommandes();
}

// Sets what can be used from the state of the document and the two current rows. It changes no
// data, so it can be called as often as needed.
void TxVueFicheFabrication::MajCommandes()
{
    const bool verrou = Verrouillee();
    const TxLigneFabrication* l = LigneCourante();
    FBtAjouter->setEnabled(!verrou);
    FBtRetirer->setEnabled(!verrou && l);
    FBtVentiler->setVisible(FPiece.EstBon());
    const int b = FTabBesoins->LigneCourante();
    // Lots are split only in a draft, for a component tracked by lot; the index is checked because
    // the lower grid may have no current row.
    FBtVentiler->setEnabled(!FPiece.Existant && l && b >= 0 && b < l->Besoins.size() && l->Besoins[b].SuiviLot());
    // This depends on Existant alone: in a slip made from an order, EcrireLigne refuses quantities
    // but still takes lot numbers, so the grid must stay open.
    FTabLignes->SetLectureSeule(FPiece.Existant);
    FLsType->setEnabled(!verrou);
    // With a single depot in use there is nothing to choose, and the list stays disabled even in a
    // draft.
    FLsDepot->setEnabled(!verrou && FMultiDepot);
    FChDescription->setEnabled(!FPiece.Existant);
    FDtDate->setEnabled(!FPiece.Existant);
}

// ----- Lines --------------------------------------------------------------------------------

QString TxVueFicheFabrication::LireLigne(int r, int c) const
{
    if (r < 0 || r >= FPiece.Lignes.size() || c < 0 || c >= int(std::size(ClesLignes)))
        return {};
    const TxLigneFabrication& l = FPiece.Lignes[r];
    // Cost price and resulting stock are shown only for a stored slip; orders and drafts leave
    // both cells blank.
    const bool bonStocke = FPiece.Existant && FPiece.EstBon();
    switch (c) {
    case 0:
        return l.CodeArticle;
    case 1:
        return l.LibelleArticle;
    case 2:
        return l.Quantite != 0 ? xFormatQuantite(l.Quantite) : QString();
    case 3:
        return l.UniteStockage;
    case 4:
        if (!FPiece.EstBon() || !l.SuiviLot())
            return {};
        // In a draft, an empty lot number shows this hint instead of a blank. When the grid
        // commits the cell unchanged, EcrireLigne finds the same text and stops, so the hint is
        // not stored as a lot number.
        return !l.NumeroLot.isEmpty() || FPiece.Existant ? l.NumeroLot : Traduire("(n° de document)");
    case 5:
        return bonStocke ? FormaterDecimales(l.PrixUnitaire, 4) : QString();
    case 6:
        return bonStocke ? xFormatQuantite(l.StockApres) : QString();
    case 7:
        return FPiece.Existant ? l.Etat : QString();
    }
    return {};
}

// True accepts the cell, even when nothing changed. False refuses it, with a reason in message
// where there is one to give; a read-only column or a missing row is refused with an empty
// message.
bool TxVueFicheFabrication::EcrireLigne(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FPiece.Lignes.size())
        return false;
    if (FPiece.Existant) {
        message = Traduire("Un document validé ne se modifie plus.");
        return false;
    }
    // A cell left as it shows changes nothing: the grid commits it on save.
    if (Rogner(texte) == Rogner(LireLigne(r, c)))
        return true;
    TxLigneFabrication& l = FPiece.Lignes[r];
    if (c == Colonne("QTE")) {
        if (FPiece.IdPieceOrigine > 0) {
            message = Traduire("Un bon issu d'un ordre reprend ses quantités telles quelles.");
            return false;
        }
        QString t = Rogner(texte);
        // A point is accepted as decimal mark: "2.5" is read as "2,5".
        t.replace(u'.', u',');
        double q = 0;
        if (t.isEmpty() || !LireQuantite(t, q) || q <= 0) {
            message = Traduire("La quantité est strictement positive.");
            return false;
        }
        // The text may differ while the number does not, as "2,50" against "2,5". Stopping here
        // keeps the lots already split and does not mark the form as modified.
        if (q == l.Quantite)
            return true;
        try {
            // The needs are computed before the line is touched: if that throws, the old quantity
            // and the old needs remain together. On success the new needs replace the old, and
            // lots split for the former quantity have to be split again.
            const QVector<TxBesoinComposante> besoins = TxFabrication::Besoins(l.IdArticle, q);
            l.Quantite = q;
            l.Besoins = besoins;
        } catch (const std::exception& e) {
            message = TexteException(e);
            return false;
        }
        MajBesoins();
        MarquerModifiee();
        return true;
    }
    if (c == Colonne("LOT")) {
        // Only a slip makes stock enter, and only a product tracked by lot can carry the number.
        if (!FPiece.EstBon() || !l.SuiviLot()) {
            message = Traduire("Seule une nomenclature valorisée au lot, fabriquée par un bon, reçoit un numéro de lot.");
            return false;
        }
        const QString lot = Rogner(texte);
        if (lot.size() > 30) {
            message = Traduire("Trente caractères au plus.");
            return false;
        }
        // An empty text is allowed: it removes the number, and the cell shows its hint again.
        l.NumeroLot = lot;
        MarquerModifiee();
        return true;
    }
    return false;
}

// Reads a cell of the lower grid; the row is a component of the current line above, so the same
// row number means something else once that line changes.
QString TxVueFicheFabrication::LireBesoin(int r, int c) const
{
    const TxLigneFabrication* l = LigneCourante();
    if (!l || r < 0 || r >= l->Besoins.size())
        return {};
    const TxBesoinComposante& b = l->Besoins[r];
    switch (c) {
    case bArticle:
        return b.Code;
    case bLibelle:
        return b.Libelle;
    case bNature:
        return b.Prestation ? Traduire("prestation") : Est(b.TypeArticle, "NOMENCLATURE") ? Traduire("produit fini") : Traduire("composante");
    case bQte:
        // A service may have no quantity and then shows a blank, while a component with zero shows
        // its 0.
        return b.Prestation && b.Quantite == 0 ? QString() : xFormatQuantite(b.Quantite);
    case bUnite:
        return b.UniteStockage;
    case bVentil:
        if (!FPiece.EstBon() || !b.SuiviLot())
            return {};
        // A draft slip shows here what is left to do; an order shows nothing, since it takes no
        // lots.
        if (b.Ventilation.isEmpty())
            return Traduire("à ventiler");
        return Format(TraduirePluriel(QStringLiteral("%d lot"), QStringLiteral("%d lots"), int32_t(b.Ventilation.size())),
                      {int(b.Ventilation.size())});
    case bCout:
        // A service brings its own unit price, known from the start. The unit cost of a component
        // is shown only once the slip is stored.
        if (b.Prestation)
            return FormaterDecimales(b.PrixUnitaire, 4);
        return FPiece.Existant && FPiece.EstBon() ? FormaterDecimales(b.CoutUnitaire, 4) : QString();
    }
    return {};
}

// The alert colour marks components without any lot yet. One that is split only in part keeps the
// normal colour, and it is Valider that compares the amounts.
TColor TxVueFicheFabrication::CouleurBesoin(int r) const
{
    const TxLigneFabrication* l = LigneCourante();
    if (!l || r < 0 || r >= l->Besoins.size())
        return clNone;
    const TxBesoinComposante& b = l->Besoins[r];
    if (b.Prestation)
        return Couleurs().TexteFaible;
    if (FPiece.EstBon() && !FPiece.Existant && b.SuiviLot() && b.Ventilation.isEmpty())
        return Couleurs().Alerte;
    return clNone;
}

// Turns a draft from order to slip or back while keeping its lines and quantities. A locked
// document, an empty type or the type already held changes nothing.
void TxVueFicheFabrication::ChangerType(const QString& type)
{
    if (Verrouillee() || type.isEmpty() || type.compare(FPiece.TypePiece, Qt::CaseInsensitive) == 0)
        return;
    FPiece.TypePiece = type.toUpper();
    // Lot numbers typed for a slip are dropped, because an order has no place for them and
    // LireLigne would hide them.
    for (TxLigneFabrication& l : FPiece.Lignes)
        l.NumeroLot.clear();
    // When the change comes from the list, the two already agree. For another caller the list is
    // brought into line under FEnPose, so that its event does not lead back here.
    if (FLsType->Valeur().compare(FPiece.TypePiece, Qt::CaseInsensitive) != 0) {
        FEnPose = true;
        FLsType->ChoisirCode(FPiece.TypePiece);
        FEnPose = false;
    }
    FTabLignes->Rafraichir();
    MajEtat();
    MajBesoins();
    MarquerModifiee();
}

// Lets the user pick a nomenclature and adds it as a line of quantity 1. Nothing is touched until
// the line is built, so a cancelled choice, a declined question or an error leaves the document as
// it was.
void TxVueFicheFabrication::AjouterNomenclature()
{
    if (Verrouillee() || Consultation() || !SurChoisirArticle)
        return;
    int32_t id = 0;
    // The filter keeps nomenclatures that are made in advance and held in stock; COALESCE counts
    // an unset flag as no. A returned id of 0 or less is treated like a cancelled choice.
    if (!SurChoisirArticle(id, QString(),
                           QStringLiteral("A.TYPE_ARTICLE = 'NOMENCLATURE' AND COALESCE(A.FABRICATION_PREALABLE, FALSE) AND "
                                          "COALESCE(A.GESTION_STOCK, FALSE)"),
                           Traduire("Nomenclature à fabriquer"))
        || id <= 0)
        return;
    // The filter does not exclude inactive articles: they can still be made, but only after a
    // confirmation.
    if (!TxArticles::EstActif(id)) {
        const QString code = Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"),
                                                        {id}, QString());
        if (!Confirmer(Format(Traduire("L'article « %s » est inactif. L'utiliser quand même ?"), {code}), {}, TxGenreBouton::gbPrimaire))
            return;
    }
    TxLigneFabrication l;
    try {
        // Building the line can fail, so it is made outside FPiece and appended only once
        // complete.
        l = TxFabrication::NouvelleLigne(id, 1);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::La(Traduire("nomenclature"))));
        return;
    }
    FPiece.Lignes << l;
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
    // The row count is raised first so that the new row exists; the cursor then goes to the
    // quantity, as 1 is only a starting value.
    FTabLignes->AllerA(int(FPiece.Lignes.size()) - 1, Colonne("QTE"), false);
    FTabLignes->Rafraichir();
    MajBesoins();
    MarquerModifiee();
}

void TxVueFicheFabrication::RetirerLigne()
{
    if (Verrouillee())
        return;
    const int r = FTabLignes->LigneCourante();
    if (r < 0 || r >= FPiece.Lignes.size())
        return;
    // A pending edit is dropped before the removal, otherwise it could be written into the line
    // that moves up to this index.
    FTabLignes->AbandonnerSaisie();
    FPiece.Lignes.removeAt(r);
    FTabLignes->SetNbLignes(int(FPiece.Lignes.size()));
    // The cursor stays at the same index, or steps back when the last line went: removing row 2 of
    // 0 to 2 leads to row 1, removing row 0 stays on 0. With no line left, MajBesoins empties the
    // lower grid.
    if (!FPiece.Lignes.isEmpty())
        FTabLignes->AllerA(std::min(r, int(FPiece.Lignes.size()) - 1), 0, false);
    FTabLignes->Rafraichir();
    MajBesoins();
    MarquerModifiee();
}

// Opens the lot dialog for the current component and keeps the split only if it is accepted. The
// conditions of the button are tested again, so a call from elsewhere cannot reach a stored
// document or a component without lots.
void TxVueFicheFabrication::VentilerComposante()
{
    if (FPiece.Existant || !FPiece.EstBon())
        return;
    const int r = FTabLignes->LigneCourante();
    const int b = FTabBesoins->LigneCourante();
    if (r < 0 || r >= FPiece.Lignes.size() || b < 0 || b >= FPiece.Lignes[r].Besoins.size()
        || !FPiece.Lignes[r].Besoins[b].SuiviLot())
        return;
    // The lots offered are those of the chosen depot, hence the need for one before the dialog
    // opens.
    const int32_t depot = FLsDepot->DonneeCourante();
    if (depot <= 0) {
        Alerter(TraduirePhrase("Choisissez d'abord le dépôt."));
        return;
    }
    // The dialog works on a document line, so the need is converted to one; a need of zero or less
    // has nothing to split.
    const TxLignePiece ligne = FPiece.Lignes[r].Besoins[b].EnLignePiece();
    if (ligne.Quantite <= 0)
        return;
    TxDialogueLots d(ligne, TxModeLots::mlLotsSortie, TxStocks::LotsDuDepot(ligne.IdArticle, depot), {});
    QVector<TxVentilation> v;
    if (!d.Executer(v))
        return;
    // The split goes into FPiece itself, as the line given to the dialog was a separate object.
    FPiece.Lignes[r].Besoins[b].Ventilation = v;
    FTabBesoins->Rafraichir();
    MarquerModifiee();
}

// ----- Saving and cancelling ----------------------------------------------------------------

bool TxVueFicheFabrication::Valider()
{
    // The cell being typed is committed first, since it may change a quantity and with it the
    // needs checked below.
    if (!FTabLignes->ValiderSaisie())
        return false;
    if (FPiece.Existant) {
        Alerter(TraduirePhrase("Ce document est validé : il ne se modifie plus, il s'annule."));
        return false;
    }
    if (FPiece.Lignes.isEmpty()) {
        Alerter(TraduirePhrase("Ajoutez au moins une nomenclature."));
        return false;
    }
    if (FLsDepot->DonneeCourante() <= 0) {
        Alerter(TraduirePhrase("Choisissez le dépôt."));
        return false;
    }
    for (int i = 0; i < FPiece.Lignes.size(); ++i) {
        const TxLigneFabrication& l = FPiece.Lignes[i];
        if (l.Quantite <= 0) {
            Alerter(Format(Traduire("%s : saisissez la quantité."), {l.CodeArticle}));
            FTabLignes->AllerA(i, Colonne("QTE"), false);
            return false;
        }
        // An order moves no stock, so its components need no lots and the quantity is its only
        // check.
        if (!FPiece.EstBon())
            continue;
        // The tolerance is half a unit of the fourth decimal. For a need of 1, lots adding up to
        // 0.99996 pass, while three lots of 0.3333 make 0.9999 and are refused. A component
        // without lots fails as soon as its need exceeds the tolerance.
        for (const TxBesoinComposante& b : l.Besoins)
            if (b.SuiviLot() && std::abs(b.QuantiteVentilee() - b.Quantite) > 0.00005) {
                Alerter(Format(Traduire("%s : répartissez la composante %s entre ses lots (bouton Lots de la composante)."),
                               {l.CodeArticle, b.Code}));
                // The line at fault is made current and its components are shown, so that the one
                // named in the message is in view.
                FTabLignes->AllerA(i, 0, false);
                MajBesoins();
                return false;
            }
    }
    return true;
}

// A stored document or a form in consultation is let through without a question, as there is
// nothing to make final; otherwise the text tells what saving will do for an order or for a slip.
bool TxVueFicheFabrication::ConfirmerEnregistrementParTouche()
{
    if (FPiece.Existant || Consultation())
        return true;
    return Confirmer(TxPhrase::DuProgramme(FPiece.EstOrdre()
                         ? Traduire("Valider l'ordre de fabrication ? Ses reliquats sont posés, et un ordre validé ne se "
                                    "modifie plus.")
                         : Traduire("Valider le bon de fabrication ? Il fabrique et consomme ses composantes, et un bon "
                                    "validé ne se modifie plus : il s'annule.")),
                     {}, TxGenreBouton::gbDanger);
}

// A draft exists only in this form, so closing it loses the whole entry and the question says so.
// Stored or consulted documents keep the ordinary question of the base class.
int TxVueFicheFabrication::DemanderAvantFermeture(bool vide)
{
    if (FPiece.Existant || Consultation())
        return TxVueFiche::DemanderAvantFermeture(vide);
    return DemanderAvantFermetureNonValide(
        TxPhrase::DuProgramme(FPiece.EstOrdre() ? Traduire("Cet ordre de fabrication n'est pas validé : le fermer sans le valider perd ce qui est tapé.")
                          : Traduire("Ce bon de fabrication n'est pas validé : le fermer sans le valider perd ce qui est tapé.")),
        vide);
}

// Gathers the header into FPiece, has TxFabrication validate the document, then shows it frozen.
// The returned id is itself a key that LireCleFicheFabrication reads as a stored document.
QString TxVueFicheFabrication::Ecrire()
{
    // A locked form or an empty list leaves the type already held in FPiece.
    if (!Verrouillee() && !FLsType->Valeur().isEmpty())
        FPiece.TypePiece = FLsType->Valeur();
    FPiece.DatePiece = DateDuDocument(FDtDate->ValeurSaisie(), DateHeure::Maintenant());
    FPiece.IdDepot = FLsDepot->DonneeCourante();
    FPiece.Description = Rogner(FChDescription->Texte());
    // Validation works on a copy: if it throws, FPiece does not take over a half-completed result
    // and the form remains an editable draft.
    TxPieceFabrication p = FPiece;
    p.CleEnregistrement = CleDEnregistrement();
    TxFabrication::Valider(p);
    // The copy comes back as the stored document, and the refreshes below rely on its new state,
    // so this has to precede them.
    FPiece = p;
    FigerControles(FPageGeneral->widget());
    FTabLignes->Rafraichir();
    MajEtat();
    MajBesoins();
    return QString::number(FPiece.Id);
}

void TxVueFicheFabrication::ApresEnregistrement()
{
    TxVueFiche::ApresEnregistrement();
    if (!FPiece.Existant)
        return;
    // The tick makes each key new, so that the shell opens a fresh form.
    static qint64 dernier = 0;
    QElapsedTimer horloge;
    horloge.start();
    // The value always grows: a second save within the same millisecond, at 5000, gets 5001.
    dernier = std::max(dernier + 1, horloge.msecsSinceReference());
    // Keeps the type just saved, so the next blank form is of the same kind, for example
    // "ORDFAB:5001".
    SuiteApresValidation(FPiece.TypePiece + u':' + QString::number(dernier));
}

// Cancels a stored document after confirmation. True means the deletion went through or the draft
// had nothing stored to cancel; false means it was refused or declined. An exception from Annuler
// goes on to the caller.
bool TxVueFicheFabrication::SupprimerFiche()
{
    if (!FPiece.Existant)
        return true;
    if (FPiece.Etat == QLatin1String("ANNULE")) {
        Informer(TraduirePhrase("Ce document est déjà annulé."));
        return false;
    }
    // The slip made from the order has consumed its outstanding quantities, so the user is sent to
    // cancel that slip instead.
    if (FPiece.Etat == QLatin1String("TRANSFORME")) {
        Informer(TraduirePhrase("Cet ordre a été transformé en bon : c'est le bon qui s'annule, et l'ordre redevient valide."));
        return false;
    }
    const QString question =
        FPiece.EstOrdre()
            ? Format(Traduire("Annuler l'ordre %s ? Ses reliquats sont rendus. Rien n'est effacé."), {FPiece.Numero})
            : Format(Traduire("Annuler le bon %s ? Ses mouvements passent à l'état annulé, le stock est recalculé, et l'ordre "
                       "dont il vient, s'il en vient, redevient valide."),
                     {FPiece.Numero});
    if (!Confirmer(TxPhrase::DuProgramme(question), QString(), TxGenreBouton::gbDanger))
        return false;
    TxFabrication::Annuler(FPiece.Id, QStringLiteral("Piece annulee"));
    return true;
}

// The tab shows the number as soon as there is one, and a general word until then.
QString TxVueFicheFabrication::TitreOnglet() { return FPiece.Numero.isEmpty() ? Traduire("Fabrication") : FPiece.Numero; }

QString TxVueFicheFabrication::TitreFiche()
{
    // Existant is tested as well as the number, so a draft is announced as new whatever its number
    // holds.
    return FPiece.Existant && !FPiece.Numero.isEmpty() ? FPiece.Numero : Traduire("Nouvelle fabrication");
}

QString TxVueFicheFabrication::SousTitreFiche()
{
    QString s = xLibelleTypeFabrication(FPiece.TypePiece);
    if (!FPiece.CodeDepot.isEmpty())
        s += QStringLiteral("  -  ") + FPiece.CodeDepot;
    // Only the unusual states are added; a valid document or a draft shows its type and depot
    // alone.
    if (FPiece.Etat == QLatin1String("ANNULE"))
        s += QStringLiteral("  -  ") + Traduire("annulé");
    else if (FPiece.Etat == QLatin1String("TRANSFORME"))
        s += QStringLiteral("  -  ") + Traduire("transformé");
    return s;
}

TxObjet TxVueFicheFabrication::Designation() { return TxObjet::La(Traduire("fabrication")); }

TxObjet TxVueFicheFabrication::ObjetEnAttente()
{
    // The two types differ in gender and elision in French, so each is built with its own article:
    // "l'ordre" but "le bon".
    return FPiece.EstOrdre() ? TxObjet::L(Traduire("ordre de fabrication")) : TxObjet::Le(Traduire("bon de fabrication"));
}

TxObjet TxVueFicheFabrication::ObjetAbouti()
{
    // Same choice of article, followed by the number, which FPiece holds once Ecrire has taken
    // back the validated copy.
    return (FPiece.EstOrdre() ? TxObjet::L(Traduire("ordre de fabrication")) : TxObjet::Le(Traduire("bon de fabrication")))
        .Suivi(FPiece.Numero);
}

} // namespace zov
