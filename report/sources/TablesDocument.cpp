/*
 * Turns one sales or purchase document into in-memory report tables: lines, workshops, VAT,
 * vehicles, planned work, mentions and deposits, plus a one-record root for the deposit request.
 * The free functions work out what a line shows, above all for a composed article, whose figures
 * come from its components. They take a position in piece.Lignes, which must be valid, while lines
 * refer to each other by Ordre; IndiceDeLigne goes from one to the other. DeclarerTablesPiece
 * first has BonsDeTravail assign a work slip to every order number, then walks those numbers to
 * write the rows.
 */
#include "report/sources/TablesDocument.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/catalogue/Rorade.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Mentions.h"
#include "data/reference/MotifsTva.h"
#include "data/reference/Societe.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "report/sources/DocumentEdition.h"
#include "report/sources/RacineDocument.h"
#include "report/sources/SourceEditions.h"
#include "report/sources/SourceEditionsLiees.h"

#include <QLocale>

#include <cmath>

namespace zov::report {

// When two lines share an Ordre the first one stands for it. Code that walks the document by order
// number therefore never reaches the second, and RemisesSurLignes applies the same rule.
int32_t IndiceDeLigne(const TxPieceVente& piece, int32_t ordre)
{
    for (int i = 0; i < piece.Lignes.size(); ++i)
        if (piece.Lignes[i].Ordre == ordre)
            return i;
    return -1;
}

namespace {

// Only an article line can be composed; the type is compared without regard to case.
bool EstCompose(const TxLigneVente& l)
{
    return l.EstArticle() && l.TypeArticle.compare(QLatin1String("COMPOSE"), Qt::CaseInsensitive) == 0;
}

TxValeur Nombre(double v) { return TxValeur::DeNombre(v); }
TxValeur Texte(const QString& v) { return TxValeur::DeTexte(v); }

} // namespace

// A composed line shows the sum of the lines that name it as parent, not its own stored amount:
// components of 40 and 60 give 100. Only direct children are added, each with its stored amount.
// The test on the line's own position keeps it out of its own sum should it name itself as parent.
Monnaie MontantDeLigne(const TxPieceVente& piece, int32_t indice, bool ttc)
{
    const TxLigneVente& l = piece.Lignes[indice];
    if (!EstCompose(l))
        return ttc ? l.MontantTtc : l.MontantHt;
    Monnaie somme;
    for (int i = 0; i < piece.Lignes.size(); ++i)
        if (i != indice && piece.Lignes[i].OrdreParent == l.Ordre)
            somme += ttc ? piece.Lignes[i].MontantTtc : piece.Lignes[i].MontantHt;
    return somme;
}

// A composed line shows a discount only when all its article components share it: 10 and 10 give
// 10, while 10 and 5 give 0. Children that are not articles are ignored, and a composed line
// without article components gives 0.
double RemiseDeLigne(const TxPieceVente& piece, int32_t indice)
{
    const TxLigneVente& l = piece.Lignes[indice];
    if (!EstCompose(l))
        return l.Remise;
    bool premiere = true;
    double remise = 0;
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        const TxLigneVente& c = piece.Lignes[i];
        if (i == indice || c.OrdreParent != l.Ordre || !c.EstArticle())
            continue;
        if (premiere) {
            remise = c.Remise;
            // Each later component is compared with the first, with a tolerance that keeps
            // floating-point noise from counting as a different discount.
            premiere = false;
        } else if (std::fabs(c.Remise - remise) > 0.00005) {
            return 0;
        }
    }
    return remise;
}

// An ordinary line has its own price before tax, raised by its VAT rate when ttc is asked. A
// composed line's price is worked back from its amount, so that price, quantity and discount lead
// to that amount again: 180 for 2 units at 10 % gives 90, then 100.
double PrixUnitaireDeLigne(const TxPieceVente& piece, int32_t indice, bool ttc)
{
    const TxLigneVente& l = piece.Lignes[indice];
    if (!EstCompose(l))
        return ttc ? l.PrixUnitaireHt.VersDouble() * (1 + l.TauxTva / 100) : l.PrixUnitaireHt.VersDouble();
    // Without a quantity there is nothing to divide by, so the price shown is 0.
    if (l.Quantite == 0)
        return 0;
    double pu = MontantDeLigne(piece, indice, ttc).VersDouble() / l.Quantite;
    const double d = RemiseDeLigne(piece, indice);
    // The bounds keep the divisor above zero: a discount of 100 would make it 0, and the price
    // then stays as divided.
    if (d > 0 && d < 100)
        pu /= 1 - d / 100;
    return pu;
}

// Tells whether the line's amount is already contained in that of a composed article. A parent
// order of 0 or less means no parent; an unknown parent, the line itself or a parent that is not
// composed also gives false.
bool DansUnCompose(const TxPieceVente& piece, int32_t indice)
{
    const TxLigneVente& l = piece.Lignes[indice];
    if (l.OrdreParent <= 0)
        return false;
    const int32_t tete = IndiceDeLigne(piece, l.OrdreParent);
    return tete >= 0 && tete != indice && EstCompose(piece.Lignes[tete]);
}

// Looks for a discount among the lines a reader would see: printed articles, first of their order
// number, outside a composed article. Components are skipped because RemiseDeLigne already reports
// their common discount on the composed line, and differing ones count as none there.
bool RemisesSurLignes(const TxPieceVente& piece)
{
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        const TxLigneVente& l = piece.Lignes[i];
        if (l.EstArticle() && TxPiecesVente::LigneImprimee(piece, i) && IndiceDeLigne(piece, l.Ordre) == i && !DansUnCompose(piece, i)
            && std::fabs(RemiseDeLigne(piece, i)) > 0.00005)
            return true;
    }
    return false;
}

// Gives each order number from 1 to the highest one the work slip it prints on, so Bons[o - 1]
// belongs to order o, gaps included. The slip carries over from line to line: after a title "*",
// an article of workshop A sets A, a text below it stays on A, and the next title returns to "*".
TxBonsDeTravail BonsDeTravail(const TxPieceVente& piece, const QHash<int32_t, TxAtelier>& ateliers)
{
    TxBonsDeTravail r;
    int32_t m = 0;
    for (const TxLigneVente& l : piece.Lignes)
        m = std::max(m, l.Ordre);
    QString courant = QStringLiteral("*");
    for (int32_t o = 1; o <= m; ++o) {
        // A gap in the numbering, like any line that sets no slip itself, takes the slip in
        // progress.
        const int32_t i = IndiceDeLigne(piece, o);
        QString bon = courant;
        if (i >= 0) {
            const TxLigneVente& l = piece.Lignes[i];
            const TxAtelier atelier = ateliers.value(l.IdArticle);
            if (l.EstTitre()) {
                bon = courant = QStringLiteral("*");
            } else if (l.EstArticle()) {
                // An article without a workshop sets an empty slip, which the lines after it
                // inherit too. This happens even when the article is not printed; only the list of
                // workshops below depends on printing.
                bon = courant = atelier.Code;
                if (TxPiecesVente::LigneImprimee(piece, i)) {
                    if (atelier.Code.isEmpty())
                        r.SansAtelier = true;
                    else if (std::none_of(r.Ateliers.begin(), r.Ateliers.end(),
                                          [&](const TxAtelier& a) { return a.Code == atelier.Code; }))
                        r.Ateliers.push_back(atelier);
                }
            } else if (l.EstComposant() && !atelier.Code.isEmpty()) {
                // A component with its own workshop moves to that slip alone: courant is left as
                // it was, so the following lines return to the article's slip.
                bon = atelier.Code;
            }
        }
        r.Bons << bon;
    }
    return r;
}

// Decides which explanation a document without VAT calls for. The result stays at its defaults for
// a purchase, for a document that has VAT, for one whose net total is zero, and when no zero-VAT
// code is found.
TxAffichageTva AffichageTva(const TxPieceVente& piece, const QVector<TxCodeTvaMotif>& codes, const QString& regimeTva)
{
    TxAffichageTva r;
    if (piece.EstAchat() || !piece.TotalTva.EstNul() || piece.TotalHtNet.EstNul())
        return r;
    const QStringList nuls = TxPiecesVente::CodesTvaNulle(piece);
    if (nuls.isEmpty())
        return r;
    // The company's exemption regime is tested first and ends the search, so Franchise and Marge
    // are never both set here.
    if (RegimeEnFranchise(regimeTva)) {
        r.Franchise = true;
        return r;
    }
    // Every zero-VAT code must be a known margin code; a single unknown or different one leaves
    // Marge false. The return on an empty list above matters, because all_of is true for an empty
    // range.
    r.Marge = std::all_of(nuls.cbegin(), nuls.cend(), [&](const QString& code) {
        const TxCodeTvaMotif* m = CodeTvaMotif(codes, code);
        return m && m->Marge();
    });
    return r;
}

// ---------------------------------------------------------------------------

QString TxSourceEditions::RegimeTva()
{
    // With several companies on record, the one with the lowest ID_SOCIETE decides.
    auto q = RequeteGardee(QStringLiteral("SELECT FIRST 1 REGIME_TVA FROM SOCIETES ORDER BY ID_SOCIETE"));
    return q->Ouvrir() ? Rogner(q->Champ(0).Texte()) : QString();
}

QVector<TxCodeTvaMotif> TxSourceEditions::CodesTvaMotifs()
{
    auto q = RequeteGardee(SqlCodesTvaMotifs());
    return LireCodesTvaMotifs(*q);
}

// R is put before each table name and before the Acompte root, so one source can hold several
// documents under different prefixes. The tables are declared even when they receive no row, which
// lets a template name them for any document.
void TxSourceEditions::DeclarerTablesPiece(const TxPieceVente& p, const QString& R)
{
    const bool achat = p.EstAchat();

    // Lines.
    QVector<int32_t> ids;
    // One id per line, in the order of p.Lignes and without removing duplicates, because the
    // articles read from it are looked up by line position further down.
    for (const TxLigneVente& l : p.Lignes)
        ids << l.IdArticle;
    const QVector<TxArticleRivura> rivura = LireArticlesRivura(ids);
    const QHash<int32_t, TxAtelier> ateliers = TxAteliers::ParArticle();
    const TxBonsDeTravail bons = BonsDeTravail(p, ateliers);
    const QVector<zov::TxZone> zonesLigne = TxZones::PourEmplacement(TxZones::EmplacementLigne(achat));
    // The order of these columns is a contract with the rows built below, which are filled by
    // position. Ajouter pads or cuts a row without raising, so a column added here but not there
    // would shift the values after it with no error.
    QVector<TxColonneDecrite> colonnes = {
        Colonne("Ordre", scNombre, "Numéro de ligne"),
        Colonne("Type", scTexte, "Type : ARTICLE, TEXTE, TITRE, SOUS_TOTAL, REMISE, COMPOSANT, VIDE"),
        Colonne("Niveau", scNombre, "Niveau (1 sous un composé)"),
        Colonne("Reference", scTexte, "Référence"),
        Colonne("Designation", scTexte, "Désignation (texte)"),
        Colonne("DesignationRTF", scTexte, "Désignation en texte riche, ou le texte quand la ligne n'en a pas"),
        Colonne("Unite", scTexte, "Unité"),
        Colonne("Quantite", scNombre, "Quantité"),
        Colonne("PU", scNombre, "Prix unitaire HT"),
        Colonne("Remise", scNombre, "Remise en %"),
        Colonne("TauxTVA", scNombre, "Taux de TVA"),
        Colonne("CodeTVA", scTexte, "Code de TVA"),
        Colonne("MontantHT", scNombre, "Montant HT"),
        Colonne("PUTTC", scNombre, "Prix unitaire TTC"),
        Colonne("MontantTTC", scNombre, "Montant TTC"),
        Colonne("NonCompris", scBooleen, "Non compris (nc)"),
        Colonne("Longueur", scNombre, "Longueur"),
        Colonne("Largeur", scNombre, "Largeur"),
        Colonne("Epaisseur", scNombre, "Épaisseur"),
        Colonne("Poids", scNombre, "Poids"),
        Colonne("Compte", scTexte, "Compte de vente"),
        Colonne("QuantiteTransformee", scNombre, "Quantité déjà transformée (livrée, facturée…)"),
        Colonne("Reste", scNombre, "Reste à transformer"),
        Colonne("Poste", scTexte, "Poste (numérotation du devis : 1, 1.1…)"),
        Colonne("ReferenceFournisseur", scTexte, "Référence de l'article chez le fournisseur"),
        Colonne("Atelier", scTexte, "Atelier de l'article (code)"),
        Colonne("AtelierLibelle", scTexte, "Atelier de l'article (libellé)"),
        Colonne("AtelierBon", scTexte,
                "Le bon de travail où la ligne s'imprime : le code d'un atelier, vide, ou * pour tous les bons"),
        Colonne("Nature", scTexte,
                "Nature de l'article : PIECE, PNEU, FLUIDE, DIVERS, MO, FORFAIT, TEXTE ; vide sans article"),
        Colonne("NatureLibelle", scTexte, "Nature de l'article, en clair"),
        Colonne("MoPeinture", scBooleen, "Main-d'œuvre de peinture"),
        Colonne("VehiculeGauche", scTexte,
                "Vente VO/VN : les caractéristiques du véhicule de la ligne, en puces - la colonne de gauche"),
        Colonne("VehiculeDroite", scTexte,
                "Vente VO/VN : les caractéristiques du véhicule de la ligne, en puces - la colonne de droite"),
        Colonne("VehiculeEtiquette", scTexte, "Vente VO/VN : l'étiquette énergie du véhicule de la ligne, de A à G"),
        Colonne("DansUnCompose", scBooleen,
                "Composante d'un article composé : son montant est dans celui que l'article montre"),
    };
    // Taken before the extra zones are appended: an empty row fills this many columns by kind,
    // then receives its zone values from ValeursZonesLigne.
    const int nbColonnesFixes = colonnes.size();
    // Zero-based position of AtelierBon in the list above. It has to move with that column,
    // otherwise an empty row writes its slip into another one.
    constexpr int colonneBon = 27;
    const QString suffixeZone = QLatin1Char(' ') + Traduire(QStringLiteral("(zone supplémentaire)"));
    // Zone columns follow the fixed ones in the order of zonesLigne, and each row appends its zone
    // values from that same list, which keeps both aligned.
    for (const zov::TxZone& z : zonesLigne)
        colonnes.push_back({z.Colonne, SorteZone(z), z.Libelle + suffixeZone});
    TxTableMemoire& lignes = DeclarerTableDecrite(*this, R + QStringLiteral("Lignes"), "Lignes du document", colonnes);
    // Walks order numbers, not storage positions, so rows come out sorted by Ordre. With orders 1,
    // 2 and 4, the third row is an empty one of type VIDE.
    for (int32_t o = 1; o <= bons.Bons.size(); ++o) {
        const int32_t i = IndiceDeLigne(p, o);
        const QString& bon = bons.Bons[o - 1];
        TxValeurs v;
        if (i < 0) {
            // Each column gets the neutral value of its kind, so a numeric column does not receive
            // an empty text from a gap.
            for (int c = 0; c < nbColonnesFixes; ++c)
                v << (colonnes[c].Sorte == scTexte     ? Texte(QString())
                          : colonnes[c].Sorte == scBooleen ? TxValeur::DeBooleen(false)
                                                           : Nombre(0));
            v[0] = Nombre(o);
            v[1] = Texte(QStringLiteral("VIDE"));
            // The slip is kept on an empty row, so the gap also shows on the work slip of the
            // lines around it.
            v[colonneBon] = Texte(bon);
            v << ValeursZonesLigne({}, zonesLigne);
            lignes.Ajouter(v);
            continue;
        }
        const TxLigneVente& l = p.Lignes[i];
        // A line that exists but is not printed leaves no row at all, unlike a missing order
        // number, which leaves an empty one.
        if (!TxPiecesVente::LigneImprimee(p, i))
            continue;
        const TxAtelier atelier = ateliers.value(l.IdArticle);
        // The article is found by line position; a shorter result gives default values in place of
        // a read past its end.
        const TxArticleRivura a = i < rivura.size() ? rivura[i] : TxArticleRivura();
        QString gauche, droite, etiquette;
        // The hook is optional and serves sales only. Without it the three vehicle texts stay
        // empty, yet still take their places in the row.
        if (xModuleLigneEdition && !achat)
            xModuleLigneEdition(p, l, gauche, droite, etiquette);
        // Values follow the column list one by one. Price, discount and amounts go through the
        // helpers so that a composed article shows its components' figures. The components get
        // rows of their own as well, so a template that adds up amounts must leave out those
        // marked DansUnCompose or count them twice. A blank rich text falls back to the plain
        // wording, and the weight is that of the whole line: 3 units of 2.5 give 7.5.
        v << Nombre(l.Ordre) << Texte(l.TypeLigne) << Nombre(l.OrdreParent > 0 ? 1 : 0) << Texte(l.Reference)
          << Texte(l.Libelle) << Texte(Rogner(l.Rtf).isEmpty() ? l.Libelle : l.Rtf) << Texte(l.Unite)
          << Nombre(l.Quantite) << Nombre(PrixUnitaireDeLigne(p, i, false)) << Nombre(RemiseDeLigne(p, i))
          << Nombre(l.TauxTva) << Texte(l.CodeTva) << ValeurMontant(MontantDeLigne(p, i, false))
          << Nombre(PrixUnitaireDeLigne(p, i, true)) << ValeurMontant(MontantDeLigne(p, i, true))
          << TxValeur::DeBooleen(l.NonCompris) << Nombre(l.Longueur) << Nombre(l.Largeur) << Nombre(l.Epaisseur)
          << Nombre(l.Quantite * l.PoidsUnitaire) << Texte(l.CompteVente) << Nombre(l.QuantiteTransformee)
          << Nombre(l.Reste()) << Texte(l.Poste) << Texte(l.ReferenceFournisseur) << Texte(atelier.Code)
          << Texte(atelier.Libelle) << Texte(bon) << Texte(a.Nature) << Texte(LibelleNature(a.Nature))
          << TxValeur::DeBooleen(a.MoPeinture) << Texte(gauche) << Texte(droite) << Texte(etiquette)
          << TxValeur::DeBooleen(DansUnCompose(p, i));
        v << ValeursZonesLigne(l.Zones, zonesLigne);
        lignes.Ajouter(v);
    }

    // Workshops.
    TxTableMemoire& tAteliers = DeclarerTableDecrite(
        *this, R + QStringLiteral("Ateliers"), "Ateliers du document, pour le bon de travail",
        {Colonne("Rang", scNombre, "Rang de l'atelier dans le document"),
         Colonne("Code", scTexte, "Code de l'atelier ; vide : les lignes sans atelier"),
         Colonne("Libelle", scTexte, "Libellé de l'atelier")});
    // With no workshop there is still one row, with an empty code, so a template that prints a
    // slip per workshop prints one.
    if (bons.Ateliers.isEmpty()) {
        tAteliers.Ajouter({Nombre(1), Texte(QString()), Texte(QString())});
    } else {
        int rang = 0;
        for (const TxAtelier& a : bons.Ateliers)
            tAteliers.Ajouter({Nombre(++rang), Texte(a.Code), Texte(a.Libelle)});
        // Articles without a workshop get a last row of their own beside the named ones. Its empty
        // code matches the empty AtelierBon of their lines: two workshops plus such articles give
        // ranks 1, 2 and 3.
        if (bons.SansAtelier)
            tAteliers.Ajouter({Nombre(++rang), Texte(QString()), Texte(Traduire(QStringLiteral("Sans atelier")))});
    }

    // VAT breakdown.
    const QVector<TxVentilationTva> ventilation = VentilationNonNulle(p);
    TxTableMemoire& tTva = DeclarerTableDecrite(
        *this, R + QStringLiteral("TVA"), "Ventilation de la TVA du document",
        {Colonne("Taux", scNombre, "Taux"), Colonne("Base", scNombre, "Base HT"),
         Colonne("TVA", scNombre, "Montant de TVA"), Colonne("TTC", scNombre, "TTC")});
    // The total is added from the two amounts shown, so each row adds up exactly: 100 and 20 give
    // 120.
    for (const TxVentilationTva& v : ventilation)
        tTva.Ajouter({Nombre(v.Taux), ValeurMontant(v.Base), ValeurMontant(v.Tva), ValeurMontant(v.Base + v.Tva)});

    // Vehicles.
    TxTableMemoire& tVehicules = DeclarerTableDecrite(
        *this, R + QStringLiteral("Vehicules"), "Véhicules du document",
        {Colonne("Immatriculation", scTexte, "Immatriculation"), Colonne("Marque", scTexte, "Marque"),
         Colonne("Modele", scTexte, "Modèle"), Colonne("Vin", scTexte, "VIN"),
         Colonne("Kilometrage", scNombre, "Kilométrage relevé"), Colonne("Heures", scNombre, "Heures relevées"),
         Colonne("Releve", scTexte, "Relevé, avec son unité"),
         Colonne("Designation", scTexte, "Immatriculation, marque et modèle")});
    for (const TxVehiculeDePiece& v : p.Vehicules)
        tVehicules.Ajouter({Texte(v.Immatriculation), Texte(v.Marque), Texte(v.Modele), Texte(v.Vin),
                            Nombre(v.Kilometrage), Nombre(v.Heures), Texte(v.Releve()), Texte(v.Designation())});

    // Planned work.
    TxTableMemoire& tTravaux = DeclarerTableDecrite(
        *this, R + QStringLiteral("Travaux"), "Travaux à prévoir du document",
        {Colonne("Vehicule", scTexte, "Immatriculation du véhicule"), Colonne("Travail", scTexte, "Travail à prévoir"),
         Colonne("Urgence", scTexte, "Urgence"), Colonne("Echeance", scTexte, "À faire avant"),
         Colonne("Texte", scTexte, "Le travail, son urgence et son échéance")});
    // A job refers to its vehicle by id, and the registration is looked up among this document's
    // own vehicles.
    for (const TxTravailDePiece& t : p.Travaux)
        tTravaux.Ajouter({Texte(ImmatriculationDuVehicule(t.IdVehicule, p.Vehicules)), Texte(t.Libelle),
                          Texte(LibelleUrgence(t.Urgence)), Texte(t.Echeance()), Texte(t.TexteImprime())});

    // Mentions.
    const TxRenseignements societe = TxSocieteDal::Lire();
    // The reasons for zero VAT are worked out first because they serve twice: their situations
    // choose which mentions apply, then their texts are merged into the result. The same company
    // record is used for both steps.
    const TxMotifsTvaNulle motifs = TxPiecesVente::MotifsDuDocument(p, CodesTvaMotifs(), societe.RegimeTva);
    const QVector<TxMention> mentions =
        MentionsAvecMotifs(TxMentions::PourDocument(motifs.Situations, societe), motifs.Motifs);
    TxTableMemoire& tMentions = DeclarerTableDecrite(
        *this, R + QStringLiteral("Mentions"), "Mentions à porter sur le document (Administration ▸ Renseignements généraux, Mentions)",
        {Colonne("Groupe", scTexte, "Groupe : OBLIGATOIRE, PARTICULIERE, EXONERATION, AUTRE"),
         Colonne("Objet", scTexte, "Objet de la mention"), Colonne("Texte", scTexte, "Texte à imprimer"),
         Colonne("CodeNote", scTexte,
                 "Code de la note transmise par la facture électronique (REG, ABL, PMT, AAB…), vide pour une "
                 "mention imprimée seulement")});
    for (const TxMention& m : mentions)
        tMentions.Ajouter({Texte(m.Groupe), Texte(m.Objet), Texte(m.Texte), Texte(Rogner(m.CodeNote))});

    // Deposits deducted by an invoice, each rate's share.
    TxTableMemoire& tDeduits = DeclarerTableDecrite(
        *this, R + QStringLiteral("AcomptesDeduits"), "Acomptes déjà facturés que la facture déduit : la part de chaque taux de TVA",
        {Colonne("Taux", scNombre, "Taux"), Colonne("HT", scNombre, "Part HT"), Colonne("TVA", scNombre, "Part de TVA"),
         Colonne("TTC", scNombre, "Part TTC")});
    for (const TxVentilationTva& v : TxPiecesVente::VentilationAcomptesDeduits(p))
        tDeduits.Ajouter({Nombre(v.Taux), ValeurMontant(v.Base), ValeurMontant(v.Tva), ValeurMontant(v.Base + v.Tva)});

    // Deposit request.
    const QVector<TxPartAcompte> parts = TxPiecesVente::PartsAcompte(p.Acompte, ventilation);
    TxTableMemoire& tAcompte = DeclarerTableDecrite(
        *this, R + QStringLiteral("AcompteTVA"), "Acompte demandé : détail par taux de TVA",
        {Colonne("Taux", scNombre, "Taux"), Colonne("HT", scNombre, "Part HT"), Colonne("TVA", scNombre, "Part de TVA"),
         Colonne("TTC", scNombre, "Part TTC")});
    // The root's totals before tax and of VAT are summed from the rows, so they agree with the
    // detail by rate. Its total with tax is the document's own deposit amount.
    Monnaie ht, tva;
    for (const TxPartAcompte& a : parts) {
        tAcompte.Ajouter({Nombre(a.Taux), ValeurMontant(a.Ht), ValeurMontant(a.Tva), ValeurMontant(a.Ttc)});
        ht += a.Ht;
        tva += a.Tva;
    }
    const QString racineAcompte = R + QStringLiteral("Acompte");
    // An empty field name gives the plain-language name of the root itself, the key
    // NomEnClairTable reads.
    DeclarerNomEnClair(racineAcompte, QString(), Traduire(QStringLiteral("Demande d'acompte")));
    TxChampsEnCours c(*this, racineAcompte);
    // The root is declared even when no deposit is asked, so a template can test this field before
    // printing the request.
    c.Booleen("Demande", "Un acompte est demandé (vrai / faux)", p.Acompte > Monnaie());
    c.Nombre("Taux", "Taux de l'acompte", p.AcompteTaux);
    c.Montant("TTC", "Acompte demandé, TTC", p.Acompte);
    c.Montant("HT", "Acompte demandé, HT", ht);
    c.Montant("TVA", "TVA de l'acompte", tva);
    c.Montant("ResteAPayer", "Reste à payer après l'acompte", p.NetAPayer);
    // Comes last, once every field has been put in c.
    c.Declarer();
}

} // namespace zov::report
