// Sheet "feuille" of the gallery: a 40-line quote on the document-lines
// sheet with every line kind, grouped lines, non-printed and not-included
// lines, formatted designations (bullets, bold, colours), the search
// buttons of the current and hovered cells, the text palette over a
// designation, and the column menu beside it. Live (galerie --vivant
// feuille), a person types in it: Tab and Enter move on, F9 inserts, F10
// deletes and Ctrl+Z gives the lines back, Alt+arrows and drags move them,
// Ctrl+C and Ctrl+V copy them, and a small owner checks the numbers.
#include "core/Calcul.h"
#include "core/FormatNombre.h"
#include "core/Rtf.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/forms/Feuille.h"

#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_feuille {

// The order of the eleven columns is a contract with the rest of the sheet: L() fills its cells by
// position, the live owner's enum names the first seven, and the page itself uses 1 for the
// designation and 6 for the total. A column added or moved here has to be followed in all three.
QVector<TxColonneFeuille> Colonnes()
{
    auto col = [](const char* cle, const char* titre, int largeur, TxTypeColonneFeuille type) {
        return ColonneFeuille(QString::fromUtf8(cle), QString::fromUtf8(titre), largeur, type);
    };
    TxColonneFeuille ref = col("REF", "Référence", 100, cfTexte);
    ref.Recherche = true;
    ref.Indice = QStringLiteral("Code ou F2");
    TxColonneFeuille unite = col("UNITE", "Unité", 60, cfListe);
    unite.Elements = {{QStringLiteral("H"), QStringLiteral("Heure"), 0, {}},
                      {QStringLiteral("U"), QStringLiteral("Pièce"), 0, {}},
                      {QStringLiteral("L"), QStringLiteral("Litre"), 0, {}}};
    TxColonneFeuille taux = col("TAUX", "Remise", 62, cfNombre);
    taux.Taux = true;
    taux.Optionnelle = true;
    // A fixed column: its text is not taken from the line's cells but asked from OnTexteFige, with
    // the prepared totals or the live calculation behind it.
    TxColonneFeuille total = col("TOTAL", "Total HT", 90, cfFige);
    total.Total = true;
    total.Droite = true;
    // Optional and hidden at first, so it is in the column menu's picture without taking room in
    // the sheet.
    TxColonneFeuille tva = col("TVA", "TVA", 50, cfNombre);
    tva.Optionnelle = true;
    tva.Cachee = true;
    tva.Rubrique = QStringLiteral("Comptabilité");
    TxColonneFeuille marge = col("MARGE", "Marge", 70, cfFige);
    marge.Optionnelle = true;
    marge.Cachee = true;
    marge.Groupe = QStringLiteral("GESTION");
    marge.TitreGroupe = QStringLiteral("Marge et coût");
    marge.Rubrique = QStringLiteral("Gestion");
    // A copy of the margin, so that both share the same group, its title and its heading; only the
    // key and the title change. The page later forbids this one by its key.
    TxColonneFeuille cout = marge;
    cout.Cle = QStringLiteral("COUT");
    cout.Titre = QStringLiteral("Coût");
    TxColonneFeuille stock = col("STOCK", "Stock", 60, cfFige);
    stock.Optionnelle = true;
    stock.Cachee = true;
    stock.Rubrique = QStringLiteral("Gestion");
    return {ref, col("LIB", "Désignation", 0, cfTexteRiche), col("QTE", "Qté", 56, cfNombre), unite,
            col("PU", "PU HT", 80, cfNombre), taux, total, tva, marge, cout, stock};
}

// Builds a formatted text in a document that lives only for this call: the callback writes through
// the cursor, and the result is turned into RTF before the document goes.
QString Rtf(const std::function<void(QTextCursor&)>& ecrire)
{
    QTextDocument doc;
    // Written in the theme's face and size, as the sheet's editor does.
    QFont police(Polices().Nom);
    police.setPointSize(Polices().Taille);
    doc.setDefaultFont(police);
    QTextCursor cur(&doc);
    ecrire(cur);
    return EcrireDocumentRtf(doc);
}

QString RtfPuces()
{
    // A bold heading, then a list. The list is created on the empty block that follows the
    // heading, and each later insertBlock carries on in it, so it is created only once.
    return Rtf([](QTextCursor& cur) {
        QTextCharFormat gras;
        gras.setFontWeight(QFont::Bold);
        cur.insertText(QStringLiteral("Contrôle des 40 points"), gras);
        cur.insertBlock();
        cur.createList(QTextListFormat::ListDisc);
        // The plain format is given explicitly, because the new block inherits the heading's bold.
        // The items after it inherit the plain one and need none.
        cur.insertText(QStringLiteral("Freins, pneus et amortisseurs"), QTextCharFormat());
        cur.insertBlock();
        cur.insertText(QStringLiteral("Éclairage et signalisation"));
        cur.insertBlock();
        cur.insertText(QStringLiteral("Niveaux et fuites"));
    });
}

QString RtfCouleurs()
{
    return Rtf([](QTextCursor& cur) {
        QTextCharFormat rouge, bleu, italique;
        // The colours are taken from the program's own table by position, so the sample follows
        // that table if it changes.
        rouge.setForeground(VersQColor(TableCouleurs()[2].Couleur));
        rouge.setFontWeight(QFont::Bold);
        bleu.setForeground(VersQColor(TableCouleurs()[5].Couleur));
        italique.setFontItalic(true);
        cur.insertText(QStringLiteral("Pneu 205/55 R16 "), QTextCharFormat());
        cur.insertText(QStringLiteral("à commander"), rouge);
        // Plain again between the two coloured pieces, otherwise the red and bold of the text
        // before would run on.
        cur.insertText(QStringLiteral(" — livraison "), QTextCharFormat());
        cur.insertText(QStringLiteral("sous 48 h"), bleu);
        cur.insertBlock();
        cur.insertText(QStringLiteral("Équilibrage compris"), italique);
    });
}

// Two lists in step: Totaux[i] is the text of the total column for Lignes[i], an empty string
// where the line shows none.
struct TxDonneesDevis {
    QVector<TxLigneFeuille> Lignes;
    QStringList Totaux;
};

// Completes the cells with empty ones up to the eleven columns of Colonnes(), so callers give only
// the first few. A level of 1 puts the line in the group of the level 0 line above it.
TxLigneFeuille L(QStringList cellules, TxTypeLigneFeuille type = lfNormale, int niveau = 0)
{
    TxLigneFeuille l;
    while (cellules.size() < 11)
        cellules << QString();
    l.Cellules = cellules;
    l.TypeLigne = type;
    l.Niveau = niveau;
    return l;
}

std::shared_ptr<TxDonneesDevis> Devis()
{
    auto d = std::make_shared<TxDonneesDevis>();
    // The only way lines are added, so that a line never goes in without its total and the two
    // lists keep the same length.
    auto ligne = [&](TxLigneFeuille l, const QString& total) {
        d->Lignes << l;
        d->Totaux << total;
    };
    ligne(L({{}, QStringLiteral("Révision des 60 000 km")}, lfTitre), {});
    ligne(L({QStringLiteral("MO-REV"), QStringLiteral("Main-d'œuvre révision"), QStringLiteral("1,50"), QStringLiteral("H"),
             QStringLiteral("62,00")}),
          QStringLiteral("93,00"));
    ligne(L({QStringLiteral("HUILE5W30"), QStringLiteral("Huile moteur 5W30"), QStringLiteral("4,50"), QStringLiteral("L"),
             QStringLiteral("12,40")}),
          QStringLiteral("55,80"));
    ligne(L({QStringLiteral("KIT-DIST"), QStringLiteral("Kit de distribution avec pompe à eau"), QStringLiteral("1"),
             QStringLiteral("U"), QStringLiteral("289,00")}),
          QStringLiteral("289,00"));
    // The parts of the kit above: one level down, with neither price nor total, since the kit's
    // 289,00 covers them.
    ligne(L({QStringLiteral("COUR-DIST"), QStringLiteral("Courroie de distribution"), QStringLiteral("1"), QStringLiteral("U")},
            lfNormale, 1),
          {});
    ligne(L({QStringLiteral("POMPE-EAU"), QStringLiteral("Pompe à eau"), QStringLiteral("1"), QStringLiteral("U")}, lfNormale, 1),
          {});
    TxLigneFeuille puces = L({QStringLiteral("CTRL-40"), QStringLiteral("Contrôle des 40 points"), QStringLiteral("1"),
                              QStringLiteral("U"), QStringLiteral("35,00")});
    // The formatted text comes on top of the plain designation in the cell, whose words are those
    // of its first line.
    puces.Rtf = RtfPuces();
    ligne(puces, QStringLiteral("35,00"));
    TxLigneFeuille interne = L({QStringLiteral("NOTE"), QStringLiteral("Note interne : client prévenu par téléphone")});
    interne.NonImprimable = true;
    ligne(interne, {});
    TxLigneFeuille offert = L({QStringLiteral("LAVAGE"), QStringLiteral("Lavage extérieur offert"), QStringLiteral("1"),
                               QStringLiteral("U"), QStringLiteral("15,00")});
    // Priced at 15,00 but not included, hence no total, and it is left out of the subtotal that
    // follows.
    offert.NonCompris = true;
    ligne(offert, {});
    // The totals are written by hand and must agree with the lines: 93,00 + 55,80 + 289,00 + 35,00
    // = 472,80, and the 5 % discount below is 23,64 of it.
    ligne(L({}, lfSousTotal), QStringLiteral("472,80"));
    ligne(L({{}, QStringLiteral("Remise fidélité"), {}, {}, {}, QStringLiteral("5 %")}, lfRemise), QStringLiteral("-23,64"));
    ligne(L({{}, QStringLiteral("Pneumatiques")}, lfTitre), {});
    TxLigneFeuille pneu = L({QStringLiteral("PN-20555"), QStringLiteral("Pneu 205/55 R16"), QStringLiteral("2"),
                             QStringLiteral("U"), QStringLiteral("96,00")});
    pneu.Rtf = RtfCouleurs();
    ligne(pneu, QStringLiteral("192,00"));
    ligne(L({QStringLiteral("VALVE"), QStringLiteral("Valve caoutchouc"), QStringLiteral("2"), QStringLiteral("U"),
             QStringLiteral("3,50")}),
          QStringLiteral("7,00"));
    ligne(L({}, lfRemise), QStringLiteral("-10,00"));
    TxLigneFeuille vide = L({});
    vide.NonImprimable = true;
    ligne(vide, {});
    // The second block restarts after the first subtotal: 192,00 + 7,00 - 10,00 = 189,00.
    ligne(L({}, lfSousTotal), QStringLiteral("189,00"));
    ligne(L({{}, QStringLiteral("Entretien courant")}, lfTitre), {});
    // Stops on the number of lines and not on i: the 18 lines above leave 22 to add, and the count
    // stays at 40 if one is added or removed above.
    for (int i = 0; d->Lignes.size() < 40; ++i) {
        // In each run of five the second and third lines go under the first: ART101 and ART102
        // belong to ART100, while ART103 and ART104 stand alone.
        const bool groupe = i % 5 == 1 || i % 5 == 2;
        ligne(L({QStringLiteral("ART%1").arg(100 + i), QStringLiteral("Pièce d'entretien n° %1").arg(i + 1),
                 QString::number(i % 3 + 1), QStringLiteral("U"), QStringLiteral("%1,90").arg(8 + i)},
                lfNormale, groupe ? 1 : 0),
              groupe ? QString() : QStringLiteral("%1,70").arg((8 + i) * (i % 3 + 1)));
    }
    return d;
}

// The live sheet's owner: numbers and calculations read and formatted, a
// negative price refused, totals from the cells, proposals from a small
// catalogue, searches, the item form and the price told in the message line.
void BrancherVivant(TZov_Feuille* f)
{
    // Positions in Colonnes(), in the same order, up to the last one this owner needs.
    enum { REF, LIB, QTE, UNITE, PU, TAUX, TOTAL };
    struct TxArticle {
        QString Code, Libelle, Unite, Prix;
    };
    // Static because the handlers below run long after this function has returned; it also lets
    // them use the list without capturing it.
    static const QVector<TxArticle> catalogue = {
        {QStringLiteral("FILTRE-HUILE"), QStringLiteral("Filtre à huile"), QStringLiteral("U"), QStringLiteral("12,90")},
        {QStringLiteral("FILTRE-AIR"), QStringLiteral("Filtre à air"), QStringLiteral("U"), QStringLiteral("18,50")},
        {QStringLiteral("HUILE5W30"), QStringLiteral("Huile moteur 5W30"), QStringLiteral("L"), QStringLiteral("12,40")},
        {QStringLiteral("MO-REV"), QStringLiteral("Main-d'œuvre révision"), QStringLiteral("H"), QStringLiteral("62,00")},
        {QStringLiteral("PLAQ-AV"), QStringLiteral("Plaquettes de frein avant"), QStringLiteral("U"), QStringLiteral("39,90")},
    };
    // Reads a cell as a number or a calculation. One that cannot be read counts as 0, so a
    // half-filled line gives a total and not an error.
    auto valeur = [f](int l, int c) {
        double v = 0;
        return Calculer(f->Cellule(l, c), v) ? v : 0.0;
    };
    // Takes the place of the handler that gave the prepared totals, so in the live sheet the total
    // column is always worked out from the cells.
    f->OnTexteFige = [f, valeur](QObject*, int l, int c) {
        if (c != TOTAL)
            return QString();
        const TxLigneFeuille ligne = f->Lignes(l);
        if (ligne.TypeLigne == lfSousTotal) {
            // Walks up from the subtotal to the one before it, or to the top, and adds quantity by
            // price for the normal lines that are included. For the first block this gives 472,80
            // again, the 15,00 wash being passed over.
            double somme = 0;
            for (int i = l - 1; i >= 0 && f->Lignes(i).TypeLigne != lfSousTotal; --i)
                if (f->Lignes(i).TypeLigne == lfNormale && !f->Lignes(i).NonCompris)
                    somme += valeur(i, QTE) * valeur(i, PU);
            return FormaterDecimales(somme, 2);
        }
        // Titles, discounts and lines without a price, such as the parts of a kit, stay blank and
        // do not show 0,00.
        if (ligne.TypeLigne != lfNormale || ligne.Cellule(PU).trimmed().isEmpty())
            return QString();
        // The rate is a percentage: 4,50 at 12,40 gives 55,80, and 50,22 with a rate of 10. An
        // empty rate reads as 0 and changes nothing.
        return FormaterDecimales(valeur(l, QTE) * valeur(l, PU) * (1 - valeur(l, TAUX) / 100), 2);
    };
    // Called with the text about to be written. The handler may rewrite it in place; returning
    // false refuses it, with the reason in message.
    f->OnEcrireCellule = [f](QObject*, int l, int c, QString& texte, QString& message) {
        if (c == REF)
            for (const TxArticle& a : catalogue)
                if (a.Code.compare(texte.trimmed(), Qt::CaseInsensitive) == 0) {
                    // The code is matched without regard to case, then replaced by the catalogue's
                    // spelling. A code that is not in the catalogue is kept as typed and fills
                    // nothing.
                    texte = a.Code;
                    f->PoserCellule(l, LIB, a.Libelle);
                    f->PoserCellule(l, UNITE, a.Unite);
                    f->PoserCellule(l, PU, a.Prix);
                    // Only an empty quantity becomes 1, so correcting the code of a line keeps the
                    // quantity already there.
                    if (f->Cellule(l, QTE).isEmpty())
                        f->PoserCellule(l, QTE, QStringLiteral("1"));
                }
        // Text columns are accepted as they are, and so is an emptied number, which must remain
        // possible to clear.
        if ((c != QTE && c != PU && c != TAUX) || texte.trimmed().isEmpty())
            return true;
        double v = 0;
        if (!Calculer(texte, v)) {
            message = QStringLiteral("Nombre ou calcul attendu");
            return false;
        }
        // Only the price is refused below zero; a quantity or a rate may be negative.
        if (c == PU && v < 0) {
            message = QStringLiteral("Prix négatif");
            return false;
        }
        // The result takes the place of what was typed, so a calculation does not stay in the
        // cell.
        texte = FormaterDecimales(v, 2);
        return true;
    };
    // Looks for the typed text anywhere in the code or the label: "huile" proposes FILTRE-HUILE
    // and HUILE5W30. An empty text is contained in every label and proposes the whole catalogue.
    f->OnProposer = [](QObject*, int, int, const QString& t) {
        QVector<TxCodeLibelle> r;
        for (const TxArticle& a : catalogue)
            if (a.Code.contains(t, Qt::CaseInsensitive) || a.Libelle.contains(t, Qt::CaseInsensitive))
                r.append({a.Code, a.Libelle, 0, {}});
        return r;
    };
    // Finds the article again by the code that OnProposer put in the proposal. Unlike a typed
    // code, a chosen proposal sets the quantity back to 1, then the cursor goes to that cell for
    // it to be changed.
    f->OnPropositionChoisie = [f](QObject*, int l, int, const TxCodeLibelle& p) {
        for (const TxArticle& a : catalogue)
            if (a.Code == p.Code) {
                f->PoserCellule(l, REF, a.Code);
                f->PoserCellule(l, LIB, a.Libelle);
                f->PoserCellule(l, UNITE, a.Unite);
                f->PoserCellule(l, PU, a.Prix);
                f->PoserCellule(l, QTE, QStringLiteral("1"));
            }
        f->AllerA(l, QTE, false);
    };
    f->OnRecherche = [f](QObject*, int l, int, const QString& t) {
        // Lines are counted from 0 in the sheet and from 1 for the person, here and in the
        // messages below.
        f->Dire(QStringLiteral("Recherche de « %1 » pour la ligne %2").arg(t).arg(l + 1), false);
    };
    f->OnFiche = [f](QObject*, int l) { f->Dire(QStringLiteral("Fiche de l'article %1").arg(f->Cellule(l, REF)), false); };
    f->OnTarif = [f](QObject*, int l) { f->Dire(QStringLiteral("Tarif réappliqué à la ligne %1").arg(l + 1), false); };
    f->OnLigneChangee = [f](QObject*, int l) {
        // A negative line means that none is current, and the information line is emptied.
        f->PoserInfoLigne(l < 0 ? QString() : QStringLiteral("Ligne %1 : %2").arg(l + 1).arg(f->Cellule(l, LIB)));
    };
    f->AjouterCommandeMenu(QStringLiteral("Historique de l'article"), [f](QObject*) {
        f->Dire(QStringLiteral("Historique de l'article"), false);
    });
}

// Fills the sheet with the quote and returns a function that finishes the page, placing the
// palette and the picture of the menu. A live page is then given its owner, last, so that its
// handlers replace those set for the still picture.
std::function<void()> PlancheFeuille(TxVue* vue, bool vivant)
{
    auto d = Devis();
    auto* f = new TZov_Feuille(vue);
    f->setGeometry(vue->Echelle(16), vue->Echelle(16), vue->Echelle(760), vue->Echelle(600));
    // The handler holds d by value: the shared pointer keeps the totals alive after this function
    // has returned. The bound on l matters because the sheet can come to have more lines than
    // there are totals.
    f->OnTexteFige = [d](QObject*, int l, int c) {
        return c == 6 && l < d->Totaux.size() ? d->Totaux[l] : QString();
    };
    f->DefinirColonnes(Colonnes());
    f->SetColonnesInterdites(QStringLiteral("COUT"));
    f->SetDispositions({QStringLiteral("Standard"), QStringLiteral("Atelier"), QStringLiteral("Comptoir")});
    // The named arrangements are there to be seen; choosing one does nothing here.
    f->OnDisposition = [](QObject*, TxActionDisposition, const QString&) {};
    f->PoserLignes(d->Lignes);
    f->PoserInfoLigne(QStringLiteral("Ligne 3 : Huile moteur 5W30, 4,50 L à 12,40 €"));
    // The valve and the discount after it, counted from 0.
    f->SelectionnerLignes(13, 14);
    f->PoserCourante(2, 0);
    if (vivant)
        BrancherVivant(f);

    // An empty holder for now: its picture is set by the returned function.
    auto* menu = new QLabel(vue);
    menu->move(vue->Echelle(792), vue->Echelle(16));
    return [vue, f, menu, vivant] {
        // The palette over the formatted designation, bold pressed.
        TxPaletteTexte* palette = f->Palette();
        const QRect cellule = f->RectDeCellule(6, 1);
        // Just above the cell, overlapping its top edge by 6 scaled units.
        palette->move(cellule.left() + vue->Echelle(40), cellule.top() - palette->height() + vue->Echelle(6));
        palette->PoserEnfonce(ofGras, true);
        palette->show();
        palette->raise();
        QMenu* m = f->MenuDesColonnes();
        AppliquerThemeMenu(m);
        // The menu is never opened, so its style and size have to be settled by hand before the
        // grab, or the picture would be taken at a size it does not have on screen.
        m->ensurePolished();
        m->adjustSize();
        menu->setPixmap(m->grab());
        menu->adjustSize();
        if (vivant)
            menu->setToolTip(QStringLiteral("Clic droit dans l'en-tête de la feuille : le menu des colonnes"));
    };
}

// Registers the sheet while the program's globals are being initialised; the value itself only
// makes the call happen. The size follows the layout above: 16 of margin, 600 of sheet and 16
// again make the 632 of height.
const bool Inscrite = InscrirePlanche(QStringLiteral("feuille"), QSize(1040, 632), PlancheFeuille);

} // namespace galerie_planche_feuille

} // namespace zov::test
