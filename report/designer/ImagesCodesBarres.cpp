// Pictures and barcodes of the designer. Every check comes before the undo
// step; a barcode setting that changes nothing leaves no step.
#include "report/designer/ImagesCodesBarres.h"

#include "report/language/Valeur.h"

#include <algorithm>

namespace zov::report {

// Built once on the first call and then shared. The other functions here take the first entry as
// the value for no barcode, so "Aucun" must stay in front.
const QStringList& LibellesCodesBarres()
{
    static const QStringList l{QStringLiteral("Aucun"),    QStringLiteral("EAN-13"), QStringLiteral("EAN-8"),
                               QStringLiteral("EAN-13+2"), QStringLiteral("EAN-13+5"), QStringLiteral("UPC-A"),
                               QStringLiteral("UPC-E"),    QStringLiteral("ITF"),    QStringLiteral("ITF-6"),
                               QStringLiteral("ITF-14"),   QStringLiteral("Code 39"), QStringLiteral("Code 128")};
    return l;
}

// The empty first entry stands for the normal orientation. OrientationDeLibelle skips it in its
// loop and tests the word "Normal" by itself.
const QStringList& LibellesOrientations()
{
    static const QStringList l{QString(), QStringLiteral("Gauche"), QStringLiteral("Droite"), QStringLiteral("Inverse")};
    return l;
}

// The output is set to "Aucun" before any test, so an unknown name returns false with "Aucun" in
// it, while a blank name returns true with the same value. Callers have to look at the result, not
// at the output. "ean-13" gives "EAN-13".
bool TypeCodeBarreDeLibelle(const QString& libelle, QString& type)
{
    type = LibellesCodesBarres().first();
    const QString nom = Rogner(libelle);
    if (nom.isEmpty())
        return true;
    for (const QString& l : LibellesCodesBarres())
        if (MemeTexteSansAccents(nom, l)) {
            type = l;
            return true;
        }
    return false;
}

// An empty output means normal when the result is true and unknown when it is false.
bool OrientationDeLibelle(const QString& libelle, QString& orientation)
{
    orientation.clear();
    const QString nom = Rogner(libelle);
    if (nom.isEmpty() || MemeTexteSansAccents(nom, u"Normal"))
        return true;
    // The accented spelling shown to the user is stored without its accent, as "Inverse", the form
    // LibellesOrientations holds.
    if (MemeTexteSansAccents(nom, QStringLiteral("Inversé"))) {
        orientation = QStringLiteral("Inverse");
        return true;
    }
    for (const QString& l : LibellesOrientations())
        if (!l.isEmpty() && MemeTexteSansAccents(nom, l)) {
            orientation = l;
            return true;
        }
    return false;
}

namespace {

// The raising form of the lookup. The setters call it before Memoriser, so an unknown type changes
// no zone and leaves no undo step.
QString TypeExige(const QString& libelle)
{
    QString t;
    if (!TypeCodeBarreDeLibelle(libelle, t))
        throw ExReport(QStringLiteral("Type de code-barres inconnu : « %1 »").arg(libelle));
    return t;
}

QString OrientationExigee(const QString& libelle)
{
    QString o;
    if (!OrientationDeLibelle(libelle, o))
        throw ExReport(QStringLiteral("Orientation de code-barres inconnue : « %1 » (Normal, Gauche, Droite, Inversé)").arg(libelle));
    return o;
}

// Drops the settings of a plain field that a barcode does not keep. Prefixe and Champ are left
// alone, so the zone still shows the same data and EnRubrique can turn it back.
void EnCodeBarre(TxZone& z)
{
    z.Sorte = szCodeBarre;
    z.Format.clear();
    z.Statistique = stAucune;
    z.Deborde = false;
    z.BasDeBloc = false;
}

// Clears the three barcode settings along with the kind. The format and statistic that EnCodeBarre
// erased are not brought back, so going to a barcode and back loses them.
void EnRubrique(TxZone& z)
{
    z.Sorte = szChamp;
    z.TypeCodeBarre.clear();
    z.OrientationCodeBarre.clear();
    z.TexteInclus = false;
}

bool EstAucun(const QString& type) { return type == LibellesCodesBarres().first(); }

} // namespace

// ---------------------------------------------------------------- images

TxRefZone TxConcepteur::PoserImage(int32_t bloc, double x, double y, double l, double h)
{
    // The undo step is taken before the zone exists, so undoing removes the picture. Nothing is
    // checked here: callers must have validated the block and the numbers first.
    Memoriser();
    return PoserZone(bloc, szImage, x, y, l, h);
}

// All refusals come first, then PoserImage takes the undo step and creates the zone. The source is
// filled in afterwards through the returned reference, and Modifier comes last, once zone and
// selection are complete.
TxRefZone TxConcepteur::AjouterImageFichier(int32_t bloc, double x, double y, double l, double h, const QString& fichier)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    ExigerFinies(QStringLiteral("Ajouter une image"), {x, y, l, h});
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("L'image n'a pas de fichier"));
    const TxRefZone ref = PoserImage(bloc, x, y, l, h);
    Zone(ref)->Fichier = Rogner(fichier);
    PoserSelection({ref});
    Modifier();
    return ref;
}

// Same order as AjouterImageFichier, with a data field as the source. A blank prefix is accepted,
// a blank field name is refused.
TxRefZone TxConcepteur::AjouterImageChamp(int32_t bloc, double x, double y, double l, double h, const QString& prefixe,
                                          const QString& champ, bool crochets)
{
    ExigerModifiable();
    ExigerBloc(bloc);
    ExigerFinies(QStringLiteral("Ajouter une image"), {x, y, l, h});
    if (Rogner(champ).isEmpty())
        throw ExReport(QStringLiteral("L'image n'a pas de nom de champ"));
    const TxRefZone ref = PoserImage(bloc, x, y, l, h);
    TxZone* z = Zone(ref);
    z->Prefixe = Rogner(prefixe);
    z->Champ = Rogner(champ);
    z->Crochets = crochets;
    PoserSelection({ref});
    Modifier();
    return ref;
}

// Shared entry check of the two setters below. The pointer is used at once, so this relies on
// ExigerZone not returning null.
TxZone* TxConcepteur::ZoneImage(TxRefZone ref) const
{
    TxZone* z = ExigerZone(ref);
    if (z->Sorte != szImage)
        throw ExReport(QStringLiteral("Seule une zone image reçoit une image"));
    return z;
}

// File and field are alternatives: storing a file clears the field's three members, and
// DefinirImageChamp clears the file in turn. Leaving both filled would give the zone two sources.
void TxConcepteur::DefinirImage(TxRefZone ref, const QString& fichier)
{
    ExigerModifiable();
    TxZone* z = ZoneImage(ref);
    if (Rogner(fichier).isEmpty())
        throw ExReport(QStringLiteral("L'image n'a pas de fichier"));
    // z was fetched before this call and is written after it, so taking the undo step must leave
    // the live zones at their addresses. The barcode setters below depend on the same rule.
    Memoriser();
    z->Fichier = Rogner(fichier);
    z->Prefixe.clear();
    z->Champ.clear();
    z->Crochets = false;
    Modifier();
}

void TxConcepteur::DefinirImageChamp(TxRefZone ref, const QString& prefixe, const QString& champ, bool crochets)
{
    ExigerModifiable();
    TxZone* z = ZoneImage(ref);
    if (Rogner(champ).isEmpty())
        throw ExReport(QStringLiteral("L'image n'a pas de nom de champ"));
    Memoriser();
    z->Fichier.clear();
    z->Prefixe = Rogner(prefixe);
    z->Champ = Rogner(champ);
    z->Crochets = crochets;
    Modifier();
}

// ---------------------------------------------------------------- barcodes

namespace {

// Keeps data fields and barcodes in selection order. References without a zone, zones of other
// kinds and repeats are dropped silently, so a mixed selection works on the part that fits; an
// error is raised when nothing is left.
QVector<TxZone*> Cibles(const TxConcepteur& c, const TxRefsZones& refs)
{
    QVector<TxZone*> r;
    for (const TxRefZone& ref : refs)
        if (TxZone* z = c.Zone(ref); z && (z->Sorte == szChamp || z->Sorte == szCodeBarre) && !r.contains(z))
            r.append(z);
    if (r.isEmpty())
        throw ExReport(QStringLiteral("Un code-barres se pose sur une zone de données (une rubrique) : sélectionnez-en une."));
    return r;
}

} // namespace

// Sets type, orientation and text together on all the targets. "Aucun" turns barcodes back into
// fields and ignores the other two values, although an unknown orientation is still refused.
void TxConcepteur::DefinirCodeBarre(const TxRefsZones& refs, const QString& type, const QString& orientation,
                                    bool texteInclus)
{
    ExigerModifiable();
    const QString t = TypeExige(type);
    const QString o = OrientationExigee(orientation);
    const QVector<TxZone*> cibles = Cibles(*this, refs);
    const bool aucun = EstAucun(t);
    // One differing zone is enough for an undo step. With "Aucun", that is a zone still being a
    // barcode; otherwise it is a plain field or a barcode whose type, orientation or text differs.
    const bool change = std::any_of(cibles.begin(), cibles.end(), [&](const TxZone* z) {
        if (aucun)
            return z->Sorte == szCodeBarre;
        return z->Sorte != szCodeBarre || z->TypeCodeBarre != t || z->OrientationCodeBarre != o || z->TexteInclus != texteInclus;
    });
    if (!change)
        return;
    Memoriser();
    for (TxZone* z : cibles) {
        if (aucun) {
            EnRubrique(*z);
            continue;
        }
        if (z->Sorte == szChamp)
            EnCodeBarre(*z);
        z->TypeCodeBarre = t;
        z->OrientationCodeBarre = o;
        z->TexteInclus = texteInclus;
    }
    Modifier();
}

// Changes one setting and leaves the others as each zone has them. Of the three settings, rcType
// alone can turn a field into a barcode or back.
void TxConcepteur::DefinirCodeBarre(const TxRefsZones& refs, TxReglageCodeBarre reglage, const QString& type,
                                    const QString& orientation, bool texteInclus)
{
    ExigerModifiable();
    // For rcOrientation and rcTexte this default makes aucun true below, which has no effect
    // because aucun is read in the rcType cases alone.
    QString t = LibellesCodesBarres().first();
    QString o;
    if (reglage == rcType)
        t = TypeExige(type);
    // A change of type needs the orientation as well, since a field that becomes a barcode takes
    // it. With rcTexte the orientation is not even checked.
    if (reglage == rcType || reglage == rcOrientation)
        o = OrientationExigee(orientation);
    const QVector<TxZone*> cibles = Cibles(*this, refs);
    const bool aucun = EstAucun(t);
    const bool change = std::any_of(cibles.begin(), cibles.end(), [&](const TxZone* z) {
        const bool code = z->Sorte == szCodeBarre;
        switch (reglage) {
        case rcType:
            // Reads as aucun ? code : (!code || type differs). "Aucun" concerns existing barcodes;
            // a real type concerns fields and barcodes of another type.
            return aucun ? code : !code || z->TypeCodeBarre != t;
        case rcOrientation:
            // Plain fields do not count here. With fields alone selected, Cibles accepts them but
            // change stays false, and the call ends without error or undo step.
            return code && z->OrientationCodeBarre != o;
        case rcTexte:
            return code && z->TexteInclus != texteInclus;
        }
        return false;
    });
    if (!change)
        return;
    Memoriser();
    for (TxZone* z : cibles) {
        const bool code = z->Sorte == szCodeBarre;
        switch (reglage) {
        case rcType:
            if (aucun) {
                if (code)
                    EnRubrique(*z);
            } else {
                // A new barcode takes orientation and text from the arguments, an existing one
                // keeps its own. An EAN-13 turned "Gauche" and changed to ITF stays "Gauche".
                if (!code) {
                    EnCodeBarre(*z);
                    z->OrientationCodeBarre = o;
                    z->TexteInclus = texteInclus;
                }
                z->TypeCodeBarre = t;
            }
            break;
        case rcOrientation:
            if (code)
                z->OrientationCodeBarre = o;
            break;
        case rcTexte:
            if (code)
                z->TexteInclus = texteInclus;
            break;
        }
    }
    Modifier();
}

} // namespace zov::report
