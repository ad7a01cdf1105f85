// Alignment is all or nothing: the template is restored from its snapshot
// when a zone would leave its block, and an operation that moves nothing
// leaves no undo step.
#include "report/designer/Alignement.h"

#include "report/designer/GeometrieZones.h"
#include "report/designer/ZonesLiees.h"
#include "report/templates/EcritureModele.h"

#include <cmath>

namespace zov::report {

QString LibelleAlignement(TxOperationAlignement operation)
{
    // The enum's value indexes this table directly, so the labels have to stay in the order in
    // which TxOperationAlignement declares its operations.
    static const char* const Libelles[] = {
        "Aligner à gauche",
        "Aligner à droite",
        "Aligner en haut",
        "Aligner en bas",
        "Aligner sur la ligne d'écriture",
        "Espacement vertical",
        "Espacement horizontal",
        "Même taille",
        "Même hauteur",
        "Même largeur",
        "Centrer dans le bloc",
        "Centrer verticalement dans le bloc",
        "Centrer horizontalement dans la page",
    };
    return QString::fromUtf8(Libelles[operation]);
}

namespace {

// One thing that moves whole: a zone, or every piece of a linked span.
struct TxObjetAligne {
    TxRefZone Ref;
    // 0 for a lone zone; otherwise Ref is just the first selected piece of the span.
    int32_t Lien = 0;
    double X = 0, L = 0;
    // Haut counts from the top of BlocHaut and Bas from the top of BlocBas, so the two can be
    // subtracted directly only when both blocks are the same.
    int32_t BlocHaut = 0, BlocBas = 0;
    double Haut = 0, Bas = 0;
};

constexpr double Epsilon = 1e-9;

TxObjetAligne ObjetAligne(const TxModele& m, const TxZone& z, TxRefZone ref)
{
    TxObjetAligne o;
    o.Ref = ref;
    TxPlageLiee p;
    // A linked zone is measured as its whole span. When PlageDuLien finds none, Lien stays 0 and
    // the zone is treated as a lone one from here on.
    if (z.Lien > 0 && PlageDuLien(m, z.Lien, p)) {
        o.Lien = z.Lien;
        o.X = p.X;
        o.L = p.Largeur;
        o.BlocHaut = p.BlocHaut;
        o.BlocBas = p.BlocBas;
        o.Haut = p.Haut;
        o.Bas = p.Bas;
        return o;
    }
    const TxRectMm r = RectangleDeZone(z);
    o.X = r.X;
    o.L = r.Largeur;
    o.BlocHaut = o.BlocBas = ref.Bloc;
    o.Haut = r.Y;
    o.Bas = r.Bas();
    return o;
}

double HauteurObjet(const TxModele& m, const TxObjetAligne& o)
{
    // Both edges are brought to page height before subtracting: a top at 10 in a block at 0 and a
    // bottom at 5 in a block at 50 give 45.
    return (YBlocModele(m, o.BlocBas) + o.Bas) - (YBlocModele(m, o.BlocHaut) + o.Haut);
}

// The writing line lies at eight tenths of the font size under the top.
double DecalageEcriture(const TxZone& z) { return z.Style.Taille * 0.2822222222222222; }

bool PorteTexte(const TxZone* z) { return z && (z->Sorte == szTexte || z->Sorte == szChamp || z->Sorte == szFormule); }

void DeplacerObjet(TxModele& m, TxZone& z, const TxObjetAligne& o, double dx, double dy)
{
    if (std::abs(dx) < Epsilon && std::abs(dy) < Epsilon)
        return;
    TxPlageLiee p;
    // The span is read again from the model, changed, then laid out over its blocks. The vertical
    // shift goes through BornerDecalage first and is added to both edges, so the height stays; the
    // horizontal shift is added as asked.
    if (o.Lien > 0 && PlageDuLien(m, o.Lien, p)) {
        const double borne = BornerDecalage(m, p, dy);
        p.X += dx;
        p.Haut += borne;
        p.Bas += borne;
        RepartirPlage(m, p);
        return;
    }
    DecalerZone(z, dx, dy);
}

void RetaillerObjet(TxModele& m, TxZone& z, const TxObjetAligne& o, bool largeur, double l, bool hauteur, double h)
{
    const double d = largeur ? l - o.L : 0;
    const double c = hauteur ? h - HauteurObjet(m, o) : 0;
    if (std::abs(d) < Epsilon && std::abs(c) < Epsilon)
        return;
    TxPlageLiee p;
    if (o.Lien > 0 && PlageDuLien(m, o.Lien, p)) {
        RetaillerPlage(p, 5, d, c);
        RepartirPlage(m, p);
        return;
    }
    // A line is stretched only along an axis on which it already extends, so a horizontal one does
    // not become slanted when a height is imposed.
    if (z.Sorte == szLigne) {
        if (std::abs(z.X2 - z.X) > ToleranceMm)
            RetaillerParPoignee(z, 4, d, 0, true);
        if (std::abs(z.Y2 - z.Y) > ToleranceMm)
            RetaillerParPoignee(z, 6, 0, c, true);
        return;
    }
    RetaillerParPoignee(z, 5, d, c, false);
}

} // namespace

void TxConcepteur::Aligner(TxOperationAlignement operation, double espacement)
{
    ExigerModifiable();
    if (FSelection.isEmpty())
        return;
    TxModele& m = *FModele;

    // Measured before anything moves. Several selected pieces of one span give a single object,
    // which would otherwise be moved once per piece.
    QVector<TxObjetAligne> objets;
    QVector<int32_t> liens;
    for (const TxRefZone& ref : FSelection) {
        const TxZone* z = Zone(ref);
        if (!z)
            continue;
        const TxObjetAligne o = ObjetAligne(m, *z, ref);
        if (o.Lien > 0) {
            if (liens.contains(o.Lien))
                continue;
            liens.append(o.Lien);
        }
        objets.append(o);
    }
    if (objets.isEmpty())
        return;
    // A copy of the reference's geometry. Z is null for a span, so PorteTexte refuses it and the
    // writing line operation raises before anything is changed.
    const TxObjetAligne R = objets.first();
    const TxZone* Z = R.Lien > 0 ? nullptr : Zone(R.Ref);
    if (operation == oaLigneEcriture && !PorteTexte(Z))
        throw ExReport(QStringLiteral("Aligner sur la ligne d'écriture : la première zone sélectionnée (la référence) doit "
                                      "porter un texte"));
    const double e = std::isfinite(espacement) ? espacement : 0;
    const bool centrage = operation == oaCentrerDansBloc || operation == oaCentrerVerticalement
        || operation == oaCentrerHorizontalement;

    TxCliche cliche = Cliche();
    // Zones keep their indexes: spans are laid out again in place.
    TxObjetAligne P = R;
    // The first object is the reference and stays where it is, except when centring, where it is
    // placed like the others.
    for (qsizetype k = centrage ? 0 : 1; k < objets.size(); ++k) {
        const TxObjetAligne& q = objets[k];
        TxZone& zq = *Zone(q.Ref);
        const auto deplacer = [&](double dx, double dy) { DeplacerObjet(m, zq, q, dx, dy); };
        const auto yb = [&](int32_t b) { return YBlocModele(m, b); };
        switch (operation) {
        case oaGauche:
            deplacer(R.X - q.X, 0);
            break;
        case oaDroite:
            deplacer((R.X + R.L) - (q.X + q.L), 0);
            break;
        case oaHaut:
            deplacer(0, R.Haut - q.Haut);
            break;
        case oaBas:
            deplacer(0, R.Bas - q.Bas);
            break;
        case oaLigneEcriture:
            // With a 10 pt reference at 20 and a 20 pt zone at 30, the writing lines are at 22.82
            // and 35.64, so the zone goes up by 12.82. Spans and zones without text stay put.
            if (q.Lien == 0 && PorteTexte(&zq))
                deplacer(0, (R.Haut + DecalageEcriture(*Z)) - (q.Haut + DecalageEcriture(zq)));
            break;
        case oaEspacementVertical:
            // Stacking compares heights on the page, since the two objects may be in different
            // blocks. With P ending at 30, a gap of 2 and q starting at 50, q moves by -18. P is
            // then measured again, because q still holds the old place.
            deplacer(R.X - q.X, (yb(P.BlocBas) + P.Bas + e) - (yb(q.BlocHaut) + q.Haut));
            P = ObjetAligne(m, *Zone(q.Ref), q.Ref);
            break;
        case oaEspacementHorizontal:
            deplacer((P.X + P.L + e) - q.X, R.Haut - q.Haut);
            P = ObjetAligne(m, *Zone(q.Ref), q.Ref);
            break;
        case oaMemeTaille:
            RetaillerObjet(m, zq, q, true, R.L, true, HauteurObjet(m, R));
            break;
        case oaMemeHauteur:
            RetaillerObjet(m, zq, q, false, 0, true, HauteurObjet(m, R));
            break;
        case oaMemeLargeur:
            RetaillerObjet(m, zq, q, true, R.L, false, 0);
            break;
        case oaCentrerDansBloc:
        case oaCentrerVerticalement:
        case oaCentrerHorizontalement: {
            // place runs from the top of the first block to the bottom of the last, so cy counts
            // from the same origin as Haut. cx is counted from the left margin: page 210, object
            // 50 and margin 10 give 80 - 10 = 70.
            const double place = yb(q.BlocBas) + m.Blocs[size_t(q.BlocBas)]->Hauteur - yb(q.BlocHaut);
            const double cy = (place - HauteurObjet(m, q)) / 2;
            const double cx = (m.LargeurPage - q.L) / 2 - m.MargeGauche;
            if (operation == oaCentrerDansBloc)
                deplacer(cx - q.X, cy - q.Haut);
            else if (operation == oaCentrerVerticalement)
                deplacer(0, cy - q.Haut);
            else
                deplacer(cx - q.X, 0);
            break;
        }
        }
    }

    // Only lone zones that changed are checked, so one that already stuck out and did not move
    // does not stop the operation.
    if (operation != oaMemeTaille && operation != oaMemeHauteur && operation != oaMemeLargeur)
        for (const TxObjetAligne& avant : objets) {
            if (avant.Lien >= 1)
                continue;
            const TxZone& z = *Zone(avant.Ref);
            const TxObjetAligne apres = ObjetAligne(m, z, avant.Ref);
            if (std::abs(apres.X - avant.X) < Epsilon && std::abs(apres.L - avant.L) < Epsilon
                && std::abs(apres.Haut - avant.Haut) < Epsilon && std::abs(apres.Bas - avant.Bas) < Epsilon)
                continue;
            const TxRectMm r = RectangleDeZone(z);
            const TxBloc& bloc = *m.Blocs[size_t(avant.Ref.Bloc)];
            QString cote;
            if (r.Y < -ToleranceMm)
                cote = QStringLiteral("haut");
            else if (r.Bas() > bloc.Hauteur + ToleranceMm)
                cote = QStringLiteral("bas");
            if (cote.isEmpty())
                continue;
            // Copied before restoring, because bloc refers into the model that RestaurerTexte puts
            // back.
            const QString nom = bloc.Nom;
            RestaurerTexte(cliche.Texte);
            throw ExReport(QStringLiteral("%1 : une zone sortirait du bloc « %2 » par le %3 ; rien n'a bougé.")
                               .arg(LibelleAlignement(operation), nom, cote));
        }

    // Comparing the serialised model with the snapshot catches moves that cancel out or were
    // reduced to nothing.
    if (TexteModele(m) != cliche.Texte) {
        Empiler(std::move(cliche));
        Modifier();
    }
}

} // namespace zov::report
