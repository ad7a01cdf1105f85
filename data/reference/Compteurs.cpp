/*
 * Numbers documents and manages the counters behind them: a counter holds a current prefix, and
 * each prefix is a series with its own last value. Drawing a number goes through a stored
 * procedure inside the caller's transaction, retried while another save holds the series. Changes
 * of format, series or value are first checked on plain reads, so that errors show early, then run
 * in one transaction that locks the rows. Saving and setting a value repeat their decisive checks
 * under those locks. The Controler methods return an empty text for a valid input and the message
 * to show otherwise.
 */
#include "data/reference/Compteurs.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/ValeursSql.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace zov {

namespace {

// How long NumeroSuivant asks again for a series another save holds: longer
// than one save of a long document, short enough for a user who waits.
constexpr int AttenteNumerotationDefaut = 4000;
// Atomic because one thread may set it while another is in the retry loop, which reads it again
// after each conflict.
std::atomic<int> AttenteNumerotationMs{AttenteNumerotationDefaut};

// The session user, read back from the attachment's context (0 when unset).
const QString SqlUtilisateur = QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)");


// Lookups bind this form, so " devcli " finds the row DEVCLI.
QString CodeNormalise(const QString& code) { return Rogner(code).toUpper(); }


// Names the 64-bit type explicitly, so a counter value reaches a parameter or a message without
// being narrowed to int.
QVariant Entier64(qint64 v) { return QVariant::fromValue<qlonglong>(v); }

// QChar::isDigit would also accept the digits of other scripts; only 0 to 9 may enter a prefix.
bool ChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads columns by name, so the select may be reordered but must keep each name used here.
TxCompteur LireLigneCompteur(const TxRequete& q)
{
    TxCompteur c;
    c.Code = Rogner(q.Champ(QStringLiteral("CODE")).Texte());
    c.Libelle = Rogner(q.Champ(QStringLiteral("LIBELLE")).Texte());
    c.Categorie = Rogner(q.Champ(QStringLiteral("CATEGORIE")).Texte()).toUpper();
    c.Ordre = q.Champ(QStringLiteral("ORDRE")).Entier();
    c.Prefixe = Rogner(q.Champ(QStringLiteral("PREFIXE")).Texte());
    c.Longueur = q.Champ(QStringLiteral("LONGUEUR")).Entier();
    c.SequenceContinue = q.Champ(QStringLiteral("SEQUENCE_CONTINUE")).Booleen();
    c.AvecIndice = q.Champ(QStringLiteral("AVEC_INDICE")).Booleen();
    c.ModifieLe = q.Champ(QStringLiteral("MODIFIE_LE")).Date();
    c.Valeur = q.Champ(QStringLiteral("VALEUR")).Entier64(0);
    c.DernierLe = q.Champ(QStringLiteral("DERNIER_LE")).Date();
    c.NbSeries = q.Champ(QStringLiteral("NB_SERIES")).Entier();
    // VALEUR is the last number given, hence the + 1: prefix FA, length 6 and value 41 show
    // FA-000042.
    c.Prochain = TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, c.Valeur + 1);
    c.Existant = true;
    return c;
}

// Has no WHERE and no ORDER BY: Lister and Lire append their own clause, which must begin with a
// space.
const QString SqlCompteurs = QStringLiteral(
    "SELECT C.CODE, C.LIBELLE, C.CATEGORIE, C.ORDRE, C.PREFIXE, C.LONGUEUR, "
    "C.SEQUENCE_CONTINUE, C.AVEC_INDICE, C.MODIFIE_LE, C.VALEUR, C.DERNIER_LE, C.NB_SERIES "
    "FROM V_COMPTEURS C");

// Changes of counters: an EZov passes as it is, anything else becomes the
// counter's own message, raised over it (a lost server stays one).
void EnTransactionDeCompteur(const std::function<void()>& travail)
{
    try {
        Connexion().DansTransaction(travail);
    } catch (const EZov&) {
        // A bare throw keeps the exception's real type, so a caller can still tell an update
        // conflict from a plain refusal.
        throw;
    } catch (const std::exception& e) {
        throw EZov(TxCompteurs::TraduireErreur(e));
    }
}

// WITH LOCK holds the counter's row until the transaction ends, so the prefix returned cannot
// change between the check and the writes that follow. Call it only inside that transaction; a row
// held elsewhere raises an error that TraduireErreur turns into a message.
QString PrefixeVerrouille(const QString& code)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT PREFIXE FROM COMPTEURS WHERE CODE = ? WITH LOCK"));
    q->Lier(0, code);
    if (!q->Ouvrir())
        throw EZov(Format(Traduire("Le compteur %s n'existe plus."), {code}));
    return Rogner(q->Champ(0).Texte());
}

// Gives the value that the final check must use, since a number may have been drawn after the
// first unlocked read. A series with no row counts as 0, like one never used.
qint64 ValeurVerrouillee(const QString& code, const QString& prefixe)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ? WITH LOCK"));
    q->Lier(0, code);
    q->Lier(1, prefixe);
    if (!q->Ouvrir())
        return 0;
    return q->Champ(0).Entier64(0);
}

void ExecuterCalage(const QString& code, const QString& prefixe, qint64 valeur, const QString& motif)
{
    // The user is an SQL expression pasted in through %1, not a parameter, so only four values are
    // bound, in the order of the question marks. Callers have already checked the value against
    // the locked series.
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER(?, ?, ?, %1, ?)").arg(SqlUtilisateur),
                         {code, prefixe, Entier64(valeur), motif});
}

qint64 ExecuterChangementSerie(const QString& code, const QString& prefixe, const QString& motif)
{
    // Run as a query because the procedure hands back a row, whose first column is returned; no
    // row gives 0.
    auto q = Connexion().Requete(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE(?, ?, %1, ?)").arg(SqlUtilisateur));
    q->LierPositions({code, prefixe, motif});
    if (!q->Ouvrir())
        return 0;
    return q->Champ(0).Entier64(0);
}


} // namespace

// ---------------------------------------------------------------------------

bool TxCompteur::EstDevis() const { return Code.compare(QLatin1String("DEVCLI"), Qt::CaseInsensitive) == 0; }

// Empty while nothing has been numbered, because 0 means no number given yet rather than a number
// 0.
QString TxCompteur::DernierNumero() const { return Valeur > 0 ? TxCompteurs::LibelleNumero(Valeur) : QString(); }

// Case is ignored: an entry going from "fa" to "FA" stays in the same series.
bool TxLigneJournalCompteur::EstChangementDeSerie() const { return !EgauxSansCasse(AncienPrefixe, NouveauPrefixe); }

QString TxEnregistrementCompteur::PrefixeVise() const
{
    // The series in force once the edition is saved: the planned one if there is one, otherwise
    // the one shown when the edition was loaded.
    return Serie.Prevu ? Rogner(Serie.Prefixe).toUpper() : Rogner(PrefixeCharge);
}

// ---------------------------------------------------------------------------

QString TxCompteurs::NumeroSuivant(const QString& code)
{
    // An implicit transaction (left by any read) is not enough: the number
    // must belong to the save, or a failed save would leave a hole and the
    // series row would stay locked until some later commit.
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire(
            "NumeroSuivant doit être appelé dans la transaction qui enregistre le document, afin que la séquence reste continue."));
    // Transactions never wait for a lock: the series row held by another
    // save fails at once, so ask again until that save ends. A failed
    // statement leaves the transaction as it was. Short pauses, a little
    // random, so that the one waiting gets the row before the holder's next
    // save takes it again.
    QElapsedTimer attente;
    // Started once, before the loop, so the limit covers all attempts together and not each of
    // them.
    attente.start();
    // Doubles after each conflict up to 16. bounded excludes its limit, so the first sleep is 2 to
    // 4 ms, the next 4 to 8, and from the fourth on 16 to 32.
    int pause = 2;
    QString numero;
    for (;;) {
        try {
            numero = Connexion().ScalaireChaine(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SUIVANT(?)"), {code}, QString());
            break;
        } catch (const std::exception& e) {
            // Only a lock conflict is worth asking again; any other error would come back the same
            // and goes straight to the caller.
            if (!EstConflitVerrou(e))
                throw;
            // The time left also caps the sleep below, so the last pause does not run past the
            // limit. With a limit of 0 the first conflict ends the wait.
            const qint64 reste = AttenteNumerotationMs - attente.elapsed();
            if (reste <= 0)
                throw EchecExplique(EZov(MessageSerieOccupee()));
            QThread::msleep(ulong(std::min<qint64>(reste, pause + QRandomGenerator::global()->bounded(pause + 1))));
            pause = std::min(pause * 2, 16);
        }
    }
    // A blank result would let the document be saved without a number, so it stops the save.
    if (Rogner(numero).isEmpty())
        throw EZov(Format(QStringLiteral("Numérotation indisponible pour le type de document %s."), {code}));
    return numero;
}

QString TxCompteurs::MessageSerieOccupee()
{
    return Traduire("Un autre poste numérote un document de cette série : réessayez.");
}

// A negative value restores the default of 4000 ms, and 0 gives up at the first conflict. A call
// already waiting sees the new limit at its next conflict.
void TxCompteurs::DefinirAttenteNumerotation(int ms) { AttenteNumerotationMs = ms < 0 ? AttenteNumerotationDefaut : ms; }

// Pads with zeros but never cuts: FA, 4 and 12 give FA-0012, while 12345 gives FA-12345. Without a
// prefix there is no dash either. ExpressionProchain builds the same text in SQL, so a change of
// format must be made in both.
QString TxCompteurs::FormaterNumero(const QString& prefixe, int32_t longueur, qint64 valeur)
{
    QString chiffres = QString::number(valeur);
    if (chiffres.size() < longueur)
        chiffres = chiffres.rightJustified(longueur, u'0');
    const QString p = Rogner(prefixe);
    return p.isEmpty() ? chiffres : p + u'-' + chiffres;
}

QString TxCompteurs::ExpressionProchain(const QString& prefixe, const QString& longueur, const QString& valeur)
{
    // A series never used has no value: it gives its first number.
    const QString suivant = QStringLiteral("CAST(COALESCE(%1, 0) + 1 AS VARCHAR(20))").arg(valeur);
    // LPAD cuts a text longer than the length asked, so the CASE leaves long numbers whole, as
    // FormaterNumero does. The three arguments are SQL expressions pasted into the text, some of
    // them several times, and must give the same result each time.
    return QStringLiteral("CAST(CASE WHEN COALESCE(TRIM(%1), '') = '' THEN '' ELSE TRIM(%1) || '-' END || "
                          "CASE WHEN CHAR_LENGTH(%3) < (%2) THEN LPAD(%3, (%2), '0') ELSE %3 END AS VARCHAR(30))")
        .arg(prefixe, longueur, suivant);
}

// Shows the bare value, without prefix or padding, as in "n° 42".
QString TxCompteurs::LibelleNumero(qint64 valeur) { return Format(Traduire("n° %d"), {Entier64(valeur)}); }

QString TxCompteurs::LibelleSerie(const QString& prefixe)
{
    const QString p = Rogner(prefixe);
    // An empty prefix is a valid series, so it needs a wording of its own in messages.
    if (p.isEmpty())
        return Traduire("la série sans préfixe");
    return Format(Traduire("la série %s"), {p});
}

QVector<TxCompteur> TxCompteurs::Lister()
{
    QVector<TxCompteur> r;
    // The CASE puts sales first, purchases next and other categories last, which an alphabetical
    // sort would not do; the code settles equal ORDRE values.
    auto q = Connexion().Requete(SqlCompteurs + QStringLiteral(
        " ORDER BY CASE C.CATEGORIE WHEN 'VENTE' THEN 1 WHEN 'ACHAT' THEN 2 ELSE 3 END, C.ORDRE, C.CODE"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        r.push_back(LireLigneCompteur(*q));
    return r;
}

TxCompteur TxCompteurs::Lire(const QString& code)
{
    const QString c = CodeNormalise(code);
    auto q = Connexion().Requete(SqlCompteurs + QStringLiteral(" WHERE C.CODE = ?"));
    q->Lier(0, c);
    // An unknown code throws here, so callers can use the result without testing it; Existe
    // answers the same question without an exception.
    if (!q->Ouvrir())
        throw EZov(Format(Traduire("Le compteur %s n'existe pas dans ce dossier."), {Rogner(code)}));
    return LireLigneCompteur(*q);
}

bool TxCompteurs::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS WHERE CODE = ?"),
                                      {CodeNormalise(code)}, 0)
        > 0;
}

QVector<TxSerieCompteur> TxCompteurs::Series(const QString& code)
{
    // The list is built from three sources: the stored series, the prefixes found only in the
    // journal, and the current series if neither a row nor the journal step supplied it. The
    // current series always ends up first.
    const TxCompteur c = Lire(code);
    QVector<TxSerieCompteur> r;
    int courante = -1;
    {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT PREFIXE, VALEUR, PREMIER_LE, DERNIER_LE FROM COMPTEURS_SERIES WHERE CODE = ? "
            "ORDER BY DERNIER_LE DESC NULLS LAST, PREFIXE"));
        q->Lier(0, c.Code);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            TxSerieCompteur s;
            s.Prefixe = Rogner(q->Champ(0).Texte());
            s.Valeur = q->Champ(1).Entier64(0);
            s.PremierLe = q->Champ(2).Date();
            s.DernierLe = q->Champ(3).Date();
            s.Courante = EgauxSansCasse(s.Prefixe, c.Prefixe);
            s.Enregistree = true;
            if (s.Valeur > 0)
                s.Dernier = LibelleNumero(s.Valeur);
            s.Prochain = FormaterNumero(s.Prefixe, c.Longueur, s.Valeur + 1);
            // Remembers the position of the first match only; moving the entry waits until the
            // loop is over, so the positions stay right.
            if (s.Courante && courante < 0)
                courante = int(r.size());
            r.push_back(s);
        }
    }
    // Position 0 is already in place. From any other, the entry moves to the front and the rest
    // keep their order, latest use first.
    if (courante > 0) {
        const TxSerieCompteur s = r.takeAt(courante);
        r.prepend(s);
    }
    // Looks at the list as it stands at each call, including entries added by the loop below, so
    // two spellings of a prefix that differ only in case give one entry.
    auto connu = [&](const QString& p) {
        return std::any_of(r.cbegin(), r.cend(), [&](const TxSerieCompteur& s) { return EgauxSansCasse(s.Prefixe, p); });
    };
    {
        // Both sides of each journal entry are read, since a prefix may appear only as the old one
        // or only as the new one. The parameter C is used twice but bound once.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT DISTINCT P FROM (SELECT ANCIEN_PREFIXE AS P FROM COMPTEURS_JOURNAL WHERE CODE = :C "
            "UNION SELECT NOUVEAU_PREFIXE FROM COMPTEURS_JOURNAL WHERE CODE = :C) WHERE P IS NOT NULL ORDER BY P"));
        q->Lier(QStringLiteral("C"), c.Code);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            const QString p = Rogner(q->Champ(0).Texte());
            // The current prefix is skipped even when it has no row, because the last step adds it
            // with its own flag.
            if (EgauxSansCasse(p, c.Prefixe) || connu(p))
                continue;
            TxSerieCompteur s;
            s.Prefixe = p;
            s.DejaUtilisee = true;
            s.Prochain = FormaterNumero(p, c.Longueur, 1);
            r.push_back(s);
        }
    }
    // The current series has no row yet: it is still shown, with its first number. Prefix FB and
    // length 5 give FB-00001.
    if (courante < 0) {
        TxSerieCompteur s;
        s.Prefixe = c.Prefixe;
        s.Courante = true;
        s.Prochain = FormaterNumero(c.Prefixe, c.Longueur, 1);
        r.prepend(s);
    }
    return r;
}

QVector<TxLigneJournalCompteur> TxCompteurs::Journal(const QString& code)
{
    QVector<TxLigneJournalCompteur> r;
    // The LEFT JOIN keeps entries whose user has no matching row, and ID_JOURNAL puts entries of
    // the same instant in a fixed order, latest first.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT J.HORODATAGE, J.ID_UTILISATEUR, U.CODE, U.NOM, J.ANCIEN_PREFIXE, J.NOUVEAU_PREFIXE, "
        "J.ANCIENNE_VALEUR, J.NOUVELLE_VALEUR, J.MOTIF FROM COMPTEURS_JOURNAL J "
        "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR "
        "WHERE J.CODE = ? ORDER BY J.HORODATAGE DESC, J.ID_JOURNAL DESC"));
    q->Lier(0, CodeNormalise(code));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLigneJournalCompteur l;
        l.Horodatage = q->Champ(0).Date();
        l.IdUtilisateur = q->Champ(1).Entier(0);
        l.UtilisateurCode = Rogner(q->Champ(2).Texte());
        l.UtilisateurNom = Rogner(q->Champ(3).Texte());
        l.AncienPrefixe = Rogner(q->Champ(4).Texte());
        l.NouveauPrefixe = Rogner(q->Champ(5).Texte());
        l.AncienneValeur = q->Champ(6).Entier64(0);
        l.NouvelleValeur = q->Champ(7).Entier64(0);
        l.Motif = Rogner(q->Champ(8).Texte());
        r.push_back(l);
    }
    return r;
}

// --- Checks

QString TxCompteurs::ControlerLongueur(bool sequenceContinue, int32_t longueur)
{
    // The general range comes first, so the stricter minimum of a continuous sequence is only
    // reported for a length that is otherwise acceptable.
    if (longueur < LongueurMin || longueur > LongueurMax)
        return Format(Traduire("La longueur va de %d à %d chiffres."), {LongueurMin, LongueurMax});
    if (sequenceContinue && longueur < LongueurContinueMin)
        return Format(Traduire("Une suite continue exige %d chiffres au moins : ce document ne se supprime ni ne se "
                               "renumérote, il ne doit pas avoir à changer de format en cours d'année."),
                      {LongueurContinueMin});
    return {};
}

QString TxCompteurs::ControlerPrefixe(const QString& prefixe)
{
    // For callers that want only the verdict and not the normalised prefix.
    QString n;
    return ControlerPrefixe(prefixe, n);
}

QString TxCompteurs::ControlerPrefixe(const QString& prefixe, QString& normalise)
{
    // The output is written even when the prefix is then refused, so use it only after an empty
    // message. An empty prefix passes and means the series without prefix; "fa26" becomes FA26,
    // and "FA-26" is refused for its dash, which FormaterNumero uses as separator.
    normalise = MajusculesAscii(Rogner(prefixe));
    if (normalise.size() > PrefixeMax)
        return Format(Traduire("Le préfixe tient en %d caractères au plus."), {PrefixeMax});
    for (QChar c : normalise)
        if (!ChiffreAscii(c) && !(c >= u'A' && c <= u'Z'))
            return Traduire("Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni signe.");
    return {};
}

QString TxCompteurs::ControlerMotif(const QString& motif)
{
    // The length is measured after trimming, so callers must write the trimmed text as well.
    const QString m = Rogner(motif);
    if (m.isEmpty())
        return Traduire("Le motif est obligatoire : il reste au journal du compteur, et c'est lui qu'on lira quand il "
                        "faudra expliquer ce saut.");
    if (m.size() > MotifMax)
        return Format(Traduire("Le motif tient en %d caractères au plus."), {MotifMax});
    return {};
}

QString TxCompteurs::ControlerValeur(const QString& prefixe, qint64 derniere, qint64 nouvelle)
{
    // The new value must be strictly higher: after 41, asking for 41 is refused and 42 passes,
    // which makes 43 the next number given.
    if (derniere >= nouvelle) {
        // A series never used has no last number to name, so the message speaks of zero instead.
        if (derniere <= 0)
            return Traduire("La nouvelle valeur doit être plus haute que zéro.");
        return Format(Traduire("Une série ne redescend jamais : le dernier numéro attribué dans %s est le %s, la "
                               "nouvelle valeur doit être plus haute."),
                      {LibelleSerie(prefixe), LibelleNumero(derniere)});
    }
    // Reached only when the last value is itself negative, for instance -5 followed by -1.
    if (nouvelle <= 0)
        return Traduire("La nouvelle valeur doit être plus haute que zéro.");
    if (nouvelle > ValeurMax)
        return Traduire("Cette valeur est trop grande pour un compteur.");
    return {};
}

qint64 TxCompteurs::ValeurSerie(const QString& code, const QString& prefixe, bool& existe)
{
    // A plain read without a lock, good for display or an early check but not for the final
    // decision. The code is bound as received, so pass it normalised.
    auto q = Connexion().Requete(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ?"));
    q->Lier(0, code);
    q->Lier(1, Rogner(prefixe));
    existe = q->Ouvrir();
    // The flag tells a series stored with value 0 from one that has no row, as both return 0.
    return existe ? q->Champ(0).Entier64(0) : 0;
}

qint64 TxCompteurs::ValeurSerie(const QString& code, const QString& prefixe)
{
    bool existe = false;
    return ValeurSerie(code, prefixe, existe);
}

QString TxCompteurs::MessageSerieChangee(const QString& prefixe)
{
    return Format(Traduire("Un autre poste a changé de série depuis l'ouverture de la fiche - c'est maintenant %s : rien "
                           "n'est écrit."),
                  {LibelleSerie(prefixe)});
}

QString TxCompteurs::TraduireErreur(const std::exception& e)
{
    QString contrainte;
    // The checks of the code mirror these database constraints; this path serves when the database
    // is the one to refuse. Names are compared in upper case.
    if (EstContrainteCheck(e, &contrainte)) {
        const QString k = contrainte.toUpper();
        // Asks for the message of a length one digit too short for a continuous sequence, so the
        // wording stays in one place. This holds as long as that length is still within the
        // general range.
        if (k == QLatin1String("CK_COMPTEURS_CONTINUE"))
            return ControlerLongueur(true, LongueurContinueMin - 1);
        if (k == QLatin1String("CK_COMPTEURS_LG"))
            return Format(Traduire("La longueur va de %d à %d chiffres."), {LongueurMin, LongueurMax});
        if (k == QLatin1String("CK_COMPTEURS_PREFIXE"))
            return Format(Traduire("Le préfixe tient en %d caractères au plus."), {PrefixeMax});
        if (k == QLatin1String("CK_COMPTEURS_SERIES_VAL") || k == QLatin1String("CK_COMPTEURS_VAL"))
            return Traduire("Un numéro n'est jamais négatif.");
    }
    if (EstExceptionBase(e, QStringLiteral("E_COMPTEUR_RECUL")))
        return Traduire("Une série ne redescend jamais : la valeur demandée est sous le dernier numéro attribué, le "
                        "numéro suivant serait un doublon.");
    if (EstExceptionBase(e, QStringLiteral("E_COMPTEUR_INCONNU")))
        return Traduire("Ce compteur n'existe pas dans ce dossier.");
    // Changes are not retried as NumeroSuivant is: a busy row is reported at once and the user
    // decides.
    if (EstConflitVerrou(e))
        return Traduire("Un autre poste est en train de numéroter avec ce compteur : rien n'a été changé. Réessayez dans "
                        "un instant.");
    return TxConnexion::TraduireErreurOuMessage(e);
}

// --- Changes

void TxCompteurs::Enregistrer(const TxEnregistrementCompteur& edition)
{
    const TxCompteur c = Lire(edition.Code);
    const QString charge = Rogner(edition.PrefixeCharge);
    // Compares with the prefix the user saw on opening, so an edition made on an outdated series
    // stops before anything else is examined.
    if (!EgauxSansCasse(c.Prefixe, charge))
        throw EZovConflitMaj(MessageSerieChangee(c.Prefixe));

    // A field left as loaded never overwrites a change made elsewhere.
    int32_t longueur = edition.Longueur;
    bool indice = edition.AvecIndice;
    // A loaded length above 0 means the edition carries its starting values. Loaded 5, sent back
    // 5, while the database now holds 6: the 6 is kept. Otherwise the edition's values are taken
    // as they are.
    if (edition.LongueurChargee > 0) {
        if (edition.Longueur == edition.LongueurChargee)
            longueur = c.Longueur;
        if (edition.AvecIndice == edition.IndiceCharge)
            indice = c.AvecIndice;
    }
    QString erreur = ControlerLongueur(c.SequenceContinue, longueur);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    // Only a change of this setting is refused, so another counter that already has it can still
    // be saved for its other fields.
    if (indice != c.AvecIndice && !c.EstDevis())
        throw EZov(Traduire("Les versions numérotées (.02, .03...) n'appartiennent qu'au devis."));

    QString nouveauPrefixe, motifSerie;
    if (edition.Serie.Prevu) {
        erreur = ControlerPrefixe(edition.Serie.Prefixe, nouveauPrefixe);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        // Compared after normalising, so typing the current prefix in lower case is also seen as
        // no change.
        if (EgauxSansCasse(nouveauPrefixe, c.Prefixe))
            throw EZov(Format(Traduire("C'est déjà %s : rien à changer."), {LibelleSerie(nouveauPrefixe)}));
        erreur = ControlerMotif(edition.Serie.Motif);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        motifSerie = Rogner(edition.Serie.Motif);
    }
    // When one save changes the series and sets a value, the value belongs to the new series, not
    // to the one being left.
    const QString cible = edition.Serie.Prevu ? nouveauPrefixe : c.Prefixe;
    QString motifCalage;
    if (edition.Calage.Prevu) {
        erreur = ControlerMotif(edition.Calage.Motif);
        if (!erreur.isEmpty())
            throw EZov(erreur);
        motifCalage = Rogner(edition.Calage.Motif);
        // A first check without a lock, so that an impossible value is reported before a
        // transaction opens; it is repeated below on the locked row.
        erreur = ControlerValeur(cible, ValeurSerie(c.Code, cible), edition.Calage.Valeur);
        if (!erreur.isEmpty())
            throw EZov(erreur);
    }
    const bool definition = longueur != c.Longueur || indice != c.AvecIndice;
    // Nothing differs and no action is planned, so no transaction opens and the modification date
    // stays as it was.
    if (!definition && edition.SansGeste())
        return;

    EnTransactionDeCompteur([&] {
        // The counter's row is locked before any write, then compared again with the loaded
        // prefix: another save may have changed the series since the read at the top.
        const QString verrouille = PrefixeVerrouille(c.Code);
        if (!EgauxSansCasse(verrouille, charge))
            throw EZovConflitMaj(MessageSerieChangee(verrouille));
        if (definition) {
            const int n = Connexion().Executer(
                QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = ?, AVEC_INDICE = ?, MODIFIE_LE = CURRENT_TIMESTAMP, "
                               "MODIFIE_PAR = %1 WHERE CODE = ?")
                    .arg(SqlUtilisateur),
                {longueur, indice, c.Code});
            // No row updated means the counter was deleted meanwhile; the exception abandons the
            // whole change.
            if (n != 1)
                throw EZov(Format(Traduire("Le compteur %s n'existe plus."), {c.Code}));
        }
        // Must come before the value is set, which targets the new series and has to be checked
        // against that series as the change leaves it.
        if (edition.Serie.Prevu)
            ExecuterChangementSerie(c.Code, nouveauPrefixe, motifSerie);
        if (edition.Calage.Prevu) {
            // Numbers may have been drawn since the first check. If 41 was read, 45 asked and 45
            // given meanwhile, this refuses what the earlier check accepted.
            const QString e = ControlerValeur(cible, ValeurVerrouillee(c.Code, cible), edition.Calage.Valeur);
            if (!e.isEmpty())
                throw EZov(e);
            ExecuterCalage(c.Code, cible, edition.Calage.Valeur, motifCalage);
        }
    });
}

qint64 TxCompteurs::ChangerSerie(const QString& code, const QString& prefixe, const QString& motif)
{
    const TxCompteur c = Lire(code);
    QString normalise;
    QString erreur = ControlerPrefixe(prefixe, normalise);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    if (EgauxSansCasse(normalise, c.Prefixe))
        throw EZov(Format(Traduire("C'est déjà %s : rien à changer."), {LibelleSerie(normalise)}));
    erreur = ControlerMotif(motif);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    qint64 valeur = 0;
    // The lambda writes into valeur by reference; the caller receives the value the procedure
    // returned for the series now in force, or 0 if it gave none.
    EnTransactionDeCompteur([&] { valeur = ExecuterChangementSerie(c.Code, normalise, Rogner(motif)); });
    return valeur;
}

void TxCompteurs::Caler(const QString& code, const QString& prefixeAttendu, qint64 valeur, const QString& motif)
{
    const TxCompteur c = Lire(code);
    // The expected prefix is the one the user was looking at: a value meant for one series must
    // not land in another.
    if (!EgauxSansCasse(c.Prefixe, Rogner(prefixeAttendu)))
        throw EZov(Format(Traduire("La série a changé depuis l'ouverture de la boîte - c'est maintenant %s : rien n'est calé."),
                          {LibelleSerie(c.Prefixe)}));
    QString erreur = ControlerMotif(motif);
    // The value is checked only once the reason is valid, so a single message comes back, the
    // reason's first.
    if (erreur.isEmpty())
        erreur = ControlerValeur(c.Prefixe, c.Valeur, valeur);
    if (!erreur.isEmpty())
        throw EZov(erreur);
    EnTransactionDeCompteur([&] {
        // Locks the counter and makes sure its series is still the one read above; without this
        // the value would go to a series no longer current.
        if (!EgauxSansCasse(PrefixeVerrouille(c.Code), c.Prefixe))
            throw EZov(Traduire("La série a changé pendant le calage : rien n'est calé. Rouvrez la fiche pour voir où elle en est."));
        // Decides on the locked value, as c.Valeur may be out of date by now.
        const QString e = ControlerValeur(c.Prefixe, ValeurVerrouillee(c.Code, c.Prefixe), valeur);
        if (!e.isEmpty())
            throw EZov(e);
        ExecuterCalage(c.Code, c.Prefixe, valeur, Rogner(motif));
    });
}

} // namespace zov
