/*
 * Groups the lines of a sales document under one title line per vehicle and stores which vehicle
 * each line belongs to. A title carries its vehicle's key, made by CleVehicule, in
 * SectionVehicule; the section of any other line follows from its position among the titles.
 * RangerSections brings the titles in line with the vehicle list in memory. ChargerSections puts
 * the keys back once lines and vehicles are loaded, and EnregistrerSections writes the links once
 * both have their ids. Purchase documents have no sections.
 */
#include "data/documents/Sections.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Preferences.h"

#include <QSet>

namespace zov {

namespace {

// Firebird's UPPER: one code point for one.
QString MajusculesSimples(const QString& s)
{
    // Works on code points, so a character outside the basic plane is not split in two. The length
    // cannot grow either: "ß" stays "ß", where QString::toUpper would give "SS" and a key unlike
    // the one Firebird computes.
    const QList<uint> points = s.toUcs4();
    QList<uint> r;
    r.reserve(points.size());
    for (uint c : points)
        r.push_back(QChar::toUpper(char32_t(c)));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(r.constData()), r.size());
}

// Decided by the key, not by the line type. A line of another type can therefore count as a
// section title; SectionsADefaire reports it and RangerSections turns it into a real title.
bool EstTitreSection(const TxLigneVente& l) { return !l.SectionVehicule.isEmpty(); }

bool VehiculeConnu(const QVector<TxVehiculeDePiece>& vehicules, const QString& cle)
{
    TxVehiculeDePiece v;
    return TrouverVehicule(vehicules, cle, v);
}

// Refreshes the labels of the section titles; true when one changed.
bool RafraichirTitres(QVector<TxLigneVente>& lignes, const QVector<TxVehiculeDePiece>& vehicules)
{
    bool change = false;
    for (TxLigneVente& l : lignes) {
        if (!EstTitreSection(l))
            continue;
        TxVehiculeDePiece v;
        // A title whose vehicle is gone keeps its label; removing it is the work of
        // RangerSections.
        if (!TrouverVehicule(vehicules, l.SectionVehicule, v))
            continue;
        const QString libelle = LibelleSection(v);
        // Leftover rich text counts as a change even when the plain label is right, since it could
        // still hold the old wording.
        if (l.Libelle != libelle || !l.Rtf.isEmpty()) {
            l.Libelle = libelle;
            l.Rtf.clear();
            change = true;
        }
    }
    return change;
}

// Every order and parent order above (or at) the bound moves by delta.
void Decaler(QVector<TxLigneVente>& lignes, int32_t borne, bool inclus, int32_t delta)
{
    // Closes or opens a gap in the numbering. With orders 1, 2, 3, an included bound of 2 and
    // delta 1 give 1, 3, 4. Parent orders move by the same rule, so components stay tied to their
    // article, and a parent order of 0, meaning none, stays 0 for any bound from 1 up.
    for (TxLigneVente& l : lignes) {
        if (l.Ordre > borne || (inclus && l.Ordre == borne))
            l.Ordre += delta;
        if (l.OrdreParent > borne || (inclus && l.OrdreParent == borne))
            l.OrdreParent += delta;
    }
}

} // namespace

// The first letter keeps the three sources apart, so a plate cannot be mistaken for an id: vehicle
// 12 gives "V12", the plate "ab-123.cd" gives "PAB123CD". With neither id nor plate the VIN is
// used, and with no VIN "N" alone remains, so the key is not empty. Correcting a plate can change
// the key; RenommerSection then carries the titles over.
QString CleVehicule(const TxVehiculeDePiece& v)
{
    if (v.IdVehicule > 0)
        return QStringLiteral("V") + QString::number(v.IdVehicule);
    if (!Rogner(v.Immatriculation).isEmpty()) {
        QString cle = MajusculesSimples(Rogner(v.Immatriculation));
        cle.remove(u' ');
        cle.remove(u'-');
        cle.remove(u'.');
        return QStringLiteral("P") + cle;
    }
    return QStringLiteral("N") + Rogner(v.Vin).toUpper();
}

QString DesignationVehicule(const TxVehiculeDePiece& v)
{
    // The outer trim removes the joining space when the make or the model is missing.
    const QString marqueModele = (Rogner(v.Marque) + u' ' + Rogner(v.Modele)).trimmed();
    QString identite = Rogner(v.Immatriculation);
    if (identite.isEmpty())
        identite = Rogner(v.Vin);
    if (!identite.isEmpty() && !marqueModele.isEmpty())
        return identite + QStringLiteral("  -  ") + marqueModele;
    return identite.isEmpty() ? marqueModele : identite;
}

QString ReleveVehicule(const TxVehiculeDePiece& v)
{
    // The distance wins when both readings are filled in; with neither above zero the result is
    // empty.
    if (v.Kilometrage > 0)
        return FormaterDecimales(double(v.Kilometrage), 0) + QStringLiteral(" km");
    if (v.Heures > 0) {
        QString h = FormaterDecimales(v.Heures, 1);
        // Whole hours lose their decimal: "12,0" becomes "12 h", while "12,5" stays "12,5 h".
        if (h.endsWith(QStringLiteral(",0")))
            h.chop(2);
        return h + QStringLiteral(" h");
    }
    return {};
}

QString TexteImprimeVehicule(const TxVehiculeDePiece& v)
{
    const QString d = DesignationVehicule(v);
    const QString r = ReleveVehicule(v);
    if (!d.isEmpty() && !r.isEmpty())
        return d + QStringLiteral(", ") + r;
    return d.isEmpty() ? r : d;
}

bool LigneBlancheHorsSection(const TxLigneVente& ligne) { return !ligne.EstTitre() && ligne.EstBlanche(); }

// Cut to 250 characters. RafraichirTitres compares with this cut text, so a longer label is not
// seen as changed on each pass.
QString LibelleSection(const TxVehiculeDePiece& v) { return TexteImprimeVehicule(v).left(250); }

// Number of vehicles from which titles appear: with 2, a document for a single vehicle stays
// without any.
int32_t SeuilSections() { return TxPreferences::SectionDesLePremierVehicule() ? 1 : 2; }

// The output is emptied first, so a failed search does not leave an earlier vehicle in it. When
// two vehicles share a key, the first in the list wins.
bool TrouverVehicule(const QVector<TxVehiculeDePiece>& vehicules, const QString& cle, TxVehiculeDePiece& vehicule)
{
    vehicule.Vider();
    if (cle.isEmpty())
        return false;
    for (const TxVehiculeDePiece& v : vehicules)
        if (CleVehicule(v) == cle) {
            vehicule = v;
            return true;
        }
    return false;
}

// Taken before a change, this lets RangerSections put a title back where it stood.
QVector<TxPlaceSection> PlacesSections(const QVector<TxLigneVente>& lignes)
{
    QVector<TxPlaceSection> r;
    for (const TxLigneVente& l : lignes)
        if (EstTitreSection(l))
            r.append({l.SectionVehicule, l.Ordre});
    return r;
}

// To be called when a vehicle's key changes. Otherwise RangerSections would drop the title as
// unknown and add a new one, possibly elsewhere. An empty key on either side changes nothing,
// because it would turn ordinary lines into titles or titles into ordinary lines.
void RenommerSection(QVector<TxLigneVente>& lignes, const QString& ancienne, const QString& nouvelle)
{
    if (ancienne.isEmpty() || nouvelle.isEmpty() || ancienne == nouvelle)
        return;
    for (TxLigneVente& l : lignes)
        if (l.SectionVehicule == ancienne)
            l.SectionVehicule = nouvelle;
}

bool TxPieceVente::SectionsActives() const
{
    if (EstAchat() || EstAcompte() || EstAvoirAcompte())
        return false;
    return !Vehicules.isEmpty() && Vehicules.size() >= SeuilSections();
}

QString TxPieceVente::SectionDeLaLigne(int32_t index) const
{
    if (Vehicules.isEmpty() || index < 0 || index >= Lignes.size())
        return {};
    return SectionsDesLignes()[index];
}

QStringList TxPieceVente::SectionsDesLignes() const
{
    QStringList r;
    if (Vehicules.isEmpty()) {
        // One empty entry per line, so that the result can be indexed like Lignes in any case.
        r.resize(Lignes.size());
        return r;
    }
    // The title above a line, else the first one below, else the first vehicle.
    const bool actives = SectionsActives();
    // Starting from the first title gives the lines above it a section too: line, title B, line,
    // title A, line yields B, B, B, A, A. With sections inactive the titles are ignored and each
    // line goes to the first vehicle.
    QString titre;
    if (actives)
        for (const TxLigneVente& l : Lignes)
            if (EstTitreSection(l)) {
                titre = l.SectionVehicule;
                break;
            }
    const QString premier = CleVehicule(Vehicules[0]);
    r.reserve(Lignes.size());
    for (const TxLigneVente& l : Lignes) {
        if (actives && EstTitreSection(l))
            titre = l.SectionVehicule;
        r << (titre.isEmpty() ? premier : titre);
    }
    return r;
}

// True when a title has no place here (sections inactive, wrong line type, unknown vehicle) or
// when a vehicle lacks its title. An outdated label is not reported; RangerSections refreshes it
// without rebuilding.
bool TxPieceVente::SectionsADefaire() const
{
    if (EstAchat())
        return false;
    const bool actives = SectionsActives();
    QSet<QString> titres;
    for (const TxLigneVente& l : Lignes) {
        if (!EstTitreSection(l))
            continue;
        if (!actives || !l.EstTitre() || !VehiculeConnu(Vehicules, l.SectionVehicule))
            return true;
        titres.insert(l.SectionVehicule);
    }
    if (actives)
        for (const TxVehiculeDePiece& v : Vehicules)
            if (!titres.contains(CleVehicule(v)))
                return true;
    return false;
}

// Returns 0 when nothing changed, 1 when only labels did, and 2 when the lines were rebuilt, so
// that positions or orders held by the caller may no longer be valid. The places are those
// PlacesSections noted earlier and may be empty.
int32_t TxPieceVente::RangerSections(const QVector<TxPlaceSection>& places)
{
    if (EstAchat())
        return 0;
    if (!SectionsADefaire())
        return RafraichirTitres(Lignes, Vehicules) ? 1 : 0;
    const bool actives = SectionsActives();

    // Working copy: blank lines outside sections dropped, orders strictly
    // increasing, components following their parent's new order.
    QVector<TxLigneVente> copie;
    // Old order of the line at the same index in copie. The two run in parallel only during this
    // first loop; later removals and insertions touch copie alone.
    QVector<int32_t> anciens;
    copie.reserve(Lignes.size() + Vehicules.size());
    for (const TxLigneVente& l : Lignes) {
        if (LigneBlancheHorsSection(l))
            continue;
        TxLigneVente n = l;
        // Orders 1, 1, 3 become 1, 2, 3. The later steps find positions by order, so duplicates
        // would make them ambiguous.
        if (!copie.isEmpty() && n.Ordre <= copie.last().Ordre)
            n.Ordre = copie.last().Ordre + 1;
        // The parent is looked up by its old order among the lines already copied, so it has to
        // stand before its components. If it moved from 3 to 4, they now point to 4.
        if (n.OrdreParent > 0)
            for (int i = 0; i < copie.size(); ++i)
                if (anciens[i] == l.OrdreParent) {
                    n.OrdreParent = copie[i].Ordre;
                    break;
                }
        anciens.append(l.Ordre);
        copie.append(n);
    }

    for (int i = 0; i < copie.size();) {
        const TxLigneVente& l = copie[i];
        if (EstTitreSection(l) && l.EstTitre() && (!actives || !VehiculeConnu(Vehicules, l.SectionVehicule))) {
            // Saved before the removal, because l refers to an element of copie that is about to
            // disappear. The index does not advance, since the next line slides into this place.
            const int32_t o = l.Ordre;
            copie.removeAt(i);
            Decaler(copie, o, false, -1);
            continue;
        }
        ++i;
    }

    // A line with a key but another type is replaced by a bare title that keeps its id, order, key
    // and label; its other fields go back to their defaults.
    for (TxLigneVente& l : copie)
        if (EstTitreSection(l) && !l.EstTitre()) {
            TxLigneVente t;
            t.TypeLigne = QStringLiteral("TITRE");
            t.Id = l.Id;
            t.Ordre = l.Ordre;
            t.SectionVehicule = l.SectionVehicule;
            t.Libelle = l.Libelle;
            l = t;
        }

    if (actives)
        for (const TxVehiculeDePiece& v : Vehicules) {
            const QString cle = CleVehicule(v);
            bool present = false;
            for (const TxLigneVente& l : copie)
                if (l.SectionVehicule == cle)
                    present = true;
            if (present)
                continue;
            int32_t place = 0;
            for (const TxPlaceSection& p : places)
                if (p.Cle == cle)
                    place = p.Ordre;
            int32_t max = 0;
            for (const TxLigneVente& l : copie)
                max = std::max(max, l.Ordre);
            // The remembered place is used if it still lies within the lines or just after them.
            // Otherwise the title goes on top when the first line is not a section title, else to
            // the end. Three untitled lines and vehicles A and B: A takes order 1, the lines move
            // to 2 to 4, and B goes to 5.
            int32_t n;
            if (place > 0 && place <= max + 1)
                n = place;
            else if (!copie.isEmpty() && !EstTitreSection(copie.first()))
                n = 1;
            else
                n = max + 1;
            n = std::max(n, 1);
            // Never between a composed article and its components.
            for (bool composant = true; composant;) {
                // Each step past a component starts the scan again. With an article at 2 and
                // components at 3 and 4, a title wanted at 3 ends up at 5.
                composant = false;
                for (const TxLigneVente& l : copie)
                    if (l.Ordre == n && l.OrdreParent > 0) {
                        composant = true;
                        ++n;
                        break;
                    }
            }
            // Frees order n for the title. No line holds it afterwards, so the first line with a
            // higher order marks the insertion point, and without one the title goes last.
            Decaler(copie, n, true, 1);
            TxLigneVente t;
            t.TypeLigne = QStringLiteral("TITRE");
            t.Ordre = n;
            t.SectionVehicule = cle;
            t.Libelle = LibelleSection(v);
            int at = int(copie.size());
            for (int i = 0; i < copie.size(); ++i)
                if (copie[i].Ordre > n) {
                    at = i;
                    break;
                }
            copie.insert(at, t);
        }

    // Titles that were kept or converted still carry their former label.
    RafraichirTitres(copie, Vehicules);
    Lignes = std::move(copie);
    return 2;
}

// Builds the title to show above a document that does not begin with one, without adding it to
// Lignes. Any title in first position, even one without a vehicle, makes it unnecessary. The
// threshold is not consulted, so a single vehicle gets its heading too.
bool TxPieceVente::TitreSectionEnTete(TxLigneVente& ligne) const
{
    ligne.Vider();
    if (EstAchat() || Vehicules.isEmpty())
        return false;
    int32_t premiere = -1;
    for (int32_t i = 0; i < Lignes.size(); ++i)
        if (!LigneBlancheHorsSection(Lignes[i])) {
            premiere = i;
            break;
        }
    if (premiere < 0 || Lignes[premiere].EstTitre())
        return false;
    TxVehiculeDePiece v;
    if (!TrouverVehicule(Vehicules, SectionDeLaLigne(premiere), v))
        return false;
    ligne.TypeLigne = QStringLiteral("TITRE");
    ligne.SectionVehicule = CleVehicule(v);
    ligne.Libelle = LibelleSection(v);
    return true;
}

// Needs lines and vehicles already loaded with their ids. Only title rows are read, since the
// other lines get their section from their position.
void TxPieceVente::ChargerSections()
{
    if (Id < 1 || Vehicules.isEmpty() || EstAchat())
        return;
    // The table links rows by id while the lines carry keys; this map translates from one to the
    // other.
    QHash<qint64, QString> cles;
    for (const TxVehiculeDePiece& v : Vehicules)
        cles.insert(v.Id, CleVehicule(v));
    QHash<qint64, int> index;
    for (int i = 0; i < Lignes.size(); ++i)
        index.insert(Lignes[i].Id, i);
    // Part of each load of a document with vehicles: the statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT X.ID_LIGNE, X.ID_PIECE_VEHICULE FROM PIECES_VENTE_LIGNES_VEHICULES X "
        "JOIN PIECES_VENTE_LIGNES L ON L.ID_LIGNE = X.ID_LIGNE WHERE L.ID_PIECE = :P AND X.TITRE_SECTION"));
    q->Lier(QStringLiteral("P"), Id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const auto i = index.constFind(q->Champ(0).Entier64());
        const auto c = cles.constFind(q->Champ(1).Entier64());
        // A link whose line or vehicle is not in the record is passed over.
        if (i != index.constEnd() && c != cles.constEnd())
            Lignes[i.value()].SectionVehicule = c.value();
    }
}

// Brings the stored links in line with the record, writing only the differences. The entries of
// stockes must stand in the same order as piece.Vehicules, because the key is found in one and the
// row id taken from the other at the same index; lists of different length write nothing.
void EnregistrerSections(qint64 idPiece, const TxPieceVente& piece, const QVector<TxVehiculeDePiece>& stockes)
{
    if (idPiece <= 0 || stockes.isEmpty() || stockes.size() != piece.Vehicules.size())
        return;
    TxConnexion& c = Connexion();
    // The links now stored. Each one still wanted is taken out along the way, and what remains at
    // the end is deleted.
    QHash<qint64, TxRattachement> lus;
    {
        auto q = c.Requete(QStringLiteral(
            "SELECT X.ID_LIGNE, X.ID_PIECE_VEHICULE, X.TITRE_SECTION FROM PIECES_VENTE_LIGNES_VEHICULES X "
            "JOIN PIECES_VENTE_LIGNES L ON L.ID_LIGNE = X.ID_LIGNE WHERE L.ID_PIECE = :P"));
        q->Lier(QStringLiteral("P"), idPiece);
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            lus.insert(q->Champ(0).Entier64(), {q->Champ(1).Entier(), q->Champ(2).Booleen(false)});
    }
    // Prepared when first needed and then reused, so a save that changes no link prepares neither.
    std::unique_ptr<TxRequete> maj;
    std::unique_ptr<TxRequete> ajout;
    for (int32_t i = 0; i < piece.Lignes.size(); ++i) {
        const TxLigneVente& l = piece.Lignes[i];
        // A blank line gets no link; one stored earlier for it stays in lus and is deleted below.
        if (l.Id <= 0 || LigneBlancheHorsSection(l))
            continue;
        const QString cle = piece.SectionDeLaLigne(i);
        int32_t idVehicule = 0;
        for (int k = 0; k < piece.Vehicules.size(); ++k)
            if (CleVehicule(piece.Vehicules[k]) == cle) {
                idVehicule = stockes[k].Id;
                break;
            }
        if (idVehicule <= 0)
            continue;
        const bool titre = !l.SectionVehicule.isEmpty();
        const auto it = lus.constFind(l.Id);
        if (it != lus.constEnd()) {
            const TxRattachement r = it.value();
            // Removed before the comparison, otherwise an unchanged link would be deleted at the
            // end.
            lus.remove(l.Id);
            if (r.IdVehicule == idVehicule && r.Titre == titre)
                continue;
            if (!maj)
                maj = c.Requete(QStringLiteral("UPDATE PIECES_VENTE_LIGNES_VEHICULES SET ID_PIECE_VEHICULE = :V, "
                                               "TITRE_SECTION = :T WHERE ID_LIGNE = :L"));
            maj->Lier(QStringLiteral("V"), idVehicule).Lier(QStringLiteral("T"), titre).Lier(QStringLiteral("L"), l.Id);
            maj->Executer();
        } else {
            if (!ajout)
                ajout = c.Requete(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, "
                                                 "ID_PIECE_VEHICULE, TITRE_SECTION) VALUES (:L, :V, :T)"));
            ajout->Lier(QStringLiteral("L"), l.Id).Lier(QStringLiteral("V"), idVehicule).Lier(QStringLiteral("T"), titre);
            ajout->Executer();
        }
    }
    if (lus.isEmpty())
        return;
    auto suppr = c.Requete(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES_VEHICULES WHERE ID_LIGNE = :L"));
    for (auto it = lus.constBegin(); it != lus.constEnd(); ++it) {
        suppr->Lier(QStringLiteral("L"), it.key());
        suppr->Executer();
    }
}

void CopierSections(qint64 idSource, qint64 idCible)
{
    if (idSource <= 0 || idCible <= 0 || idSource == idCible)
        return;
    Connexion().Executer(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE, TITRE_SECTION) "
                       "SELECT LT.ID_LIGNE, VT.ID_PIECE_VEHICULE, X.TITRE_SECTION "
                       "FROM PIECES_VENTE_LIGNES_VEHICULES X "
                       "JOIN PIECES_VENTE_LIGNES LS ON LS.ID_LIGNE = X.ID_LIGNE "
                       "JOIN PIECES_VENTE_VEHICULES VS ON VS.ID_PIECE_VEHICULE = X.ID_PIECE_VEHICULE "
                       "JOIN PIECES_VENTE_LIGNES LT ON LT.ID_PIECE = ? AND LT.ORDRE = LS.ORDRE "
                       "JOIN PIECES_VENTE_VEHICULES VT ON VT.ID_PIECE = ? AND VT.ORDRE = VS.ORDRE "
                       "WHERE LS.ID_PIECE = ? AND NOT EXISTS "
                       "(SELECT 1 FROM PIECES_VENTE_LIGNES_VEHICULES Y WHERE Y.ID_LIGNE = LT.ID_LIGNE)"),
        {idCible, idCible, idSource});
}

} // namespace zov
