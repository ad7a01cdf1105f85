/*
 * Loads and saves the workshop details of documents of kind ORCLI, held in one PIECES_VENTE_OR row
 * per document. Two code tables feed the lists of accepted codes, the translated labels and the
 * SQL CASE expressions, so an entry added there reaches all three. Saving first passes the values
 * through NormaliserReparation, while loading corrects only the workshop state.
 */
#include "data/documents/ReparationPiece.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/ValeursSql.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace zov::TxPiecesVente {

namespace {

struct TxLibelleCode {
    const char* Code;
    // Read as UTF-8 because of the accents, whereas Code and Contexte are read as Latin-1 and
    // should stay plain ASCII.
    const char* Libelle;
    const char* Contexte; // nullptr: plain translation
};

// The codes are what the database stores: after renaming one, rows holding the old code would load
// as NON_DEBUTE. The order is the one EtatsAtelier returns.
const TxLibelleCode Etats[] = {
    {"NON_DEBUTE", "Non débuté", nullptr},
    {"EN_COURS", "En cours", "atelier"},
    {"EN_ATTENTE", "En attente", "atelier"},
    {"TERMINE", "Terminé", "atelier"},
};

const TxLibelleCode Modes[] = {
    {"SIGNE", "Signé", "accord"},
    {"TELEPHONE", "Par téléphone", nullptr},
    {"COURRIEL", "Par courriel", nullptr},
    {"ORAL", "De vive voix", nullptr},
};

QString Libelle(const TxLibelleCode& e)
{
    const QString texte = QString::fromUtf8(e.Libelle);
    return e.Contexte ? TraduireContexte(QString::fromLatin1(e.Contexte), texte) : Traduire(texte);
}

// The match is exact, case included; an unknown code gives an empty text.
template <size_t N>
QString LibelleDans(const TxLibelleCode (&liste)[N], const QString& code)
{
    for (const TxLibelleCode& e : liste)
        if (code == QLatin1String(e.Code))
            return Libelle(e);
    return {};
}

// The labels are translated when the text is built, so a query kept across a change of language
// would still show the old ones. There is no ELSE, so an unknown code yields NULL.
template <size_t N>
QString SqlDans(const TxLibelleCode (&liste)[N], const QString& colonne)
{
    QString s = QStringLiteral("CASE ") + colonne;
    for (const TxLibelleCode& e : liste)
        s += QStringLiteral(" WHEN ") + LitteralSql(QString::fromLatin1(e.Code)) + QStringLiteral(" THEN ")
            + LitteralSql(Libelle(e));
    return s + QStringLiteral(" END");
}

template <size_t N>
QStringList Codes(const TxLibelleCode (&liste)[N])
{
    QStringList r;
    for (const TxLibelleCode& e : liste)
        r << QString::fromLatin1(e.Code);
    return r;
}

// The time-of-day part of a day value.
QTime HeureDuJour(DateHeure d)
{
    // Taking away the floor leaves the part of the day: 14:30 is about 0.6041667, which times
    // 86,400,000 rounds to 52,200,000 ms.
    const double fraction = d.Jours() - std::floor(d.Jours());
    qint64 ms = std::llround(fraction * 86400000.0);
    // A fraction just below 1 can round up to a full day, which QTime would treat as invalid; it
    // becomes 23:59:59.999.
    if (ms >= 86400000)
        ms = 86399999;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QVariant HorodatageOuNull(DateHeure d) { return d.EstVide() ? QVariant() : QVariant(d.VersDateHeure()); }

} // namespace

const QStringList& EtatsAtelier()
{
    static const QStringList l = Codes(Etats);
    return l;
}

const QStringList& ModesAccord()
{
    static const QStringList l = Codes(Modes);
    return l;
}

bool EstEtatAtelier(const QString& code) { return EtatsAtelier().contains(code); }

bool EstModeAccord(const QString& code) { return ModesAccord().contains(code); }

// Brings the values to a consistent state: an agreement has a date and a known mode, and no
// agreement has neither. A date already given is kept, so saving again does not move it to
// `maintenant`.
void NormaliserReparation(TxReparation& r, DateHeure maintenant)
{
    if (!EstEtatAtelier(r.EtatAtelier))
        r.EtatAtelier = QStringLiteral("NON_DEBUTE");
    if (r.Accord) {
        if (r.AccordLe.EstVide())
            r.AccordLe = maintenant;
        if (!EstModeAccord(r.AccordMode))
            r.AccordMode = QStringLiteral("SIGNE");
    } else {
        r.AccordLe = DateHeure();
        r.AccordMode.clear();
    }
}

QString LibelleEtatAtelier(const QString& code) { return LibelleDans(Etats, code); }

QString LibelleModeAccord(const QString& code) { return LibelleDans(Modes, code); }

QString SqlLibelleEtatAtelier(const QString& colonne) { return SqlDans(Etats, colonne); }

QString SqlLibelleModeAccord(const QString& colonne) { return SqlDans(Modes, colonne); }

void ChargerReparation(TxPieceVente& piece)
{
    // Emptied before any test, so that another kind, an unsaved document or one with no row does
    // not keep details from an earlier load.
    piece.Reparation.Vider();
    if (piece.TypePiece != QLatin1String("ORCLI") || piece.Id <= 0)
        return;
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT ETAT_ATELIER, ENTREE_LE, HEURE_RESTITUTION, ACCORD, ACCORD_LE, ACCORD_MODE "
        "FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"));
    q->Lier(0, piece.Id);
    if (!q->Ouvrir())
        return;
    TxReparation& r = piece.Reparation;
    r.EtatAtelier = Rogner(q->Champ(QStringLiteral("ETAT_ATELIER")).Texte());
    if (!q->Champ(QStringLiteral("ENTREE_LE")).EstNull())
        r.EntreeLe = q->Champ(QStringLiteral("ENTREE_LE")).Date();
    if (!q->Champ(QStringLiteral("HEURE_RESTITUTION")).EstNull()) {
        const DateHeure h = q->Champ(QStringLiteral("HEURE_RESTITUTION")).Date();
        // Only the fraction of the day is kept, whatever day the field's value carries.
        r.HeureRestitution = DateHeure(h.Jours() - std::floor(h.Jours()));
    }
    r.Accord = q->Champ(QStringLiteral("ACCORD")).Booleen(false);
    if (!q->Champ(QStringLiteral("ACCORD_LE")).EstNull())
        r.AccordLe = q->Champ(QStringLiteral("ACCORD_LE")).Date();
    r.AccordMode = Rogner(q->Champ(QStringLiteral("ACCORD_MODE")).Texte());
    // The agreement is left as stored, even if its mode is unknown; it is put right at the next
    // save.
    if (!EstEtatAtelier(r.EtatAtelier))
        r.EtatAtelier = QStringLiteral("NON_DEBUTE");
}

void EnregistrerReparation(qint64 idPiece, TxPieceVente& piece)
{
    if (piece.TypePiece != QLatin1String("ORCLI"))
        return;
    // A reference, so the normalised values also reach the caller's document and match the row
    // written.
    TxReparation& r = piece.Reparation;
    NormaliserReparation(r, DateHeure::Maintenant());
    // MATCHING makes one statement serve the first save and later ones. The key is `idPiece`, not
    // piece.Id.
    auto q = Connexion().Requete(QStringLiteral(
        "UPDATE OR INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER, ENTREE_LE, HEURE_RESTITUTION, ACCORD, "
        "ACCORD_LE, ACCORD_MODE) VALUES (:P, :E, :ENT, :H, :A, :ALE, :AM) MATCHING (ID_PIECE)"));
    q->Lier(QStringLiteral("P"), idPiece);
    q->Lier(QStringLiteral("E"), r.EtatAtelier);
    q->Lier(QStringLiteral("ENT"), HorodatageOuNull(r.EntreeLe));
    q->Lier(QStringLiteral("H"), r.AvecHeureRestitution() ? QVariant(HeureDuJour(r.HeureRestitution)) : QVariant());
    q->Lier(QStringLiteral("A"), r.Accord);
    q->Lier(QStringLiteral("ALE"), HorodatageOuNull(r.AccordLe));
    q->Lier(QStringLiteral("AM"), TexteOuNull(r.AccordMode));
    q->Executer();
}

} // namespace zov::TxPiecesVente
