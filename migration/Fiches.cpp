/*
 * Gives the migration its shared tools: an insertion that keeps rows in memory and sends them by
 * lots, the text of the takeover note, and the conversion of old titles, countries and customer
 * families to target codes. With an insertion, the caller sets the values of the current row by
 * position, closes it with Suivante, and calls Poser at the end for the rows still waiting. An
 * insertion linked by Avant has that one posted first, which keeps parents ahead of children. The
 * note is built in two steps: ColonnesRestantes gathers the leftover columns, NoteReprise sets
 * them under the old memo.
 */
#include "migration/Fiches.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "data/reference/Tiers.h"
#include "migration/Cible.h"
#include "platform/fb/Firebird.h"

#include <limits>

namespace zov {

// ---------------------------------------------------------------- TxInsertion

TxInsertion::TxInsertion(const QString& sql, const QVector<TxTypeParam>& types)
    : FQ(Connexion().Requete(sql)), FTypes(types), FValeurs(TailleLot * types.size())
{
    // Prepared now: a statement the target refuses fails before any row.
    for (int i = 0; i < FTypes.size(); ++i) {
        // A parameter the statement does not know by this name keeps an empty name, and Poser then
        // binds it by position.
        const QString nom = QStringLiteral("P%1").arg(i);
        FNoms << (FQ->AParametre(nom) ? nom : QString());
    }
}

TxInsertion::~TxInsertion() = default;

// Rows lie end to end in one array: with 46 parameters, parameter 5 of row 2 is cell 2 * 46 + 5 =
// 97. Without the range check, an index too large would land in the next row.
QVariant& TxInsertion::Valeur(int i)
{
    if (i < 0 || i >= FTypes.size())
        throw EMigration(xFormat(QStringLiteral("Paramètre %d hors de l'insertion (%d paramètres)."),
                                 {QString::number(i), QString::number(FTypes.size())}));
    return FValeurs[FN * FTypes.size() + i];
}

// Empty text is stored as null, and longer text is cut to longueur rather than refused.
void TxInsertion::Chaine(int i, const QString& v, int longueur)
{
    Valeur(i) = v.isEmpty() ? QVariant() : QVariant(xTronquer(v, longueur));
}

// nulSiZero is for ids where 0 means none. A value too large is refused, never cut: 40000 in a
// tpPetitEntier throws. Types other than the two named here are held to 32 bits.
void TxInsertion::Entier(int i, int64_t v, bool nulSiZero)
{
    QVariant& p = Valeur(i);
    if (nulSiZero && v == 0) {
        p = QVariant();
        return;
    }
    const auto refuser = [&](int bits) {
        throw EMigration(xFormat(QStringLiteral("La valeur %s ne tient pas dans le paramètre %d, entier de %d bits."),
                                 {QString::number(v), QString::number(i), QString::number(bits)}));
    };
    switch (FTypes[i]) {
    case tpGrandEntier:
        p = QVariant(qlonglong(v));
        break;
    case tpPetitEntier:
        if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
            refuser(16);
        p = QVariant::fromValue(int16_t(v));
        break;
    default:
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            refuser(32);
        p = QVariant(int32_t(v));
        break;
    }
}

void TxInsertion::Reel(int i, double v) { Valeur(i) = QVariant(v); }

void TxInsertion::Montant(int i, Monnaie v) { Valeur(i) = QVariant::fromValue(v); }

void TxInsertion::Booleen(int i, bool v) { Valeur(i) = QVariant(v); }

// An empty date, day 0 or below, becomes null. A tpDate parameter gets the day alone, the others
// keep the time.
void TxInsertion::DateH(int i, DateHeure v)
{
    QVariant& p = Valeur(i);
    if (v.Jours() <= 0)
        p = QVariant();
    else if (FTypes[i] == tpDate)
        p = QVariant(v.VersDate());
    else
        p = QVariant::fromValue(v);
}

void TxInsertion::Memo(int i, const QString& v) { Valeur(i) = v.isEmpty() ? QVariant() : QVariant(v); }

void TxInsertion::Rien(int i) { Valeur(i) = QVariant(); }

// The row counts from here on; Poser ignores values set on a row that has not been closed.
// Parameters left unset are null, since Poser clears the cells it has used.
void TxInsertion::Suivante()
{
    ++FN;
    if (FN >= TailleLot)
        Poser();
}

void TxInsertion::Poser()
{
    if (FN == 0)
        return;
    // The parent goes first, and in turn posts its own parent. With no row of its own waiting,
    // this insertion returns above and leaves the parent's rows where they are.
    if (Avant)
        Avant->Poser();
    const int n = FN;
    const int nb = int(FTypes.size());
    // Whatever happens, the kept rows are gone: an error ends the run.
    FN = 0;
    // Clears the cells when the method ends, by an exception too, so that no value slips into an
    // unset parameter of the next lot.
    struct Vider {
        QVector<QVariant>& Valeurs;
        int Nb;
        ~Vider()
        {
            for (int k = 0; k < Nb; ++k)
                Valeurs[k] = QVariant();
        }
    } vider{FValeurs, n * nb};
    // Prepared again first when the connection's transaction changed since:
    // the values then go to the statement that runs.
    fb::Instruction& instruction = FQ->Instruction();
    for (int r = 0; r < n; ++r) {
        const QVariant* ligne = FValeurs.constData() + r * nb;
        for (int i = 0; i < nb; ++i) {
            if (FNoms[i].isEmpty())
                instruction.Lier(i, ligne[i]);
            else
                instruction.Lier(FNoms[i], ligne[i]);
        }
        FQ->Executer();
    }
}

// An address already there comes back untouched, flags included. The reference points into the
// list: adding an address afterwards may invalidate it.
TxAdresseTiers& PremiereAdresse(TxFicheTiers& t)
{
    if (t.Adresses.isEmpty()) {
        TxAdresseTiers a;
        a.Vider();
        a.Ordre = 1;
        a.Nouvelle = true;
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;
        t.Adresses << a;
    }
    return t.Adresses[0];
}

// ---------------------------------------------------------------- Notes

namespace {

// Changes a to z only: "Code" matches "CODE", but é and É stay different.
char16_t Majuscule(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// Called for every column of every row: no text is made.
bool MemesLettres(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Majuscule(a[i].unicode()) != Majuscule(b[i].unicode()))
            return false;
    return true;
}

} // namespace

QStringList NomsColonnes(std::initializer_list<const char*> noms)
{
    QStringList l;
    for (const char* n : noms)
        l << QString::fromUtf8(n);
    return l;
}

bool DansListe(const QString& s, const QStringList& liste)
{
    for (const QString& e : liste)
        if (MemesLettres(s, e))
            return true;
    return false;
}

// Columns with a rule, ignored, constant or empty are skipped. An entry begins with a line break,
// as NoteReprise expects; if several labels match a column, the last one wins.
QString ColonnesRestantes(const TxLecteur& lecteur, const QStringList& utilisees, const QVector<QPair<QString, QString>>& libelles,
                          const QMap<QString, QString>& constantes, const QStringList& ignorees)
{
    QString r;
    for (const QString& colonne : lecteur.Colonnes()) {
        if (DansListe(colonne, utilisees) || DansListe(colonne, ignorees) || constantes.contains(xMajuscules(colonne)))
            continue;
        const QString texte = lecteur.Lisible(colonne);
        if (texte.isEmpty())
            continue;
        QString libelle = colonne;
        for (const auto& [nom, l] : libelles)
            if (MemesLettres(colonne, nom))
                libelle = l;
        r += QStringLiteral("\r\n") + libelle + QStringLiteral(" : ") + texte;
    }
    return r;
}

// The heading appears only when columns remain, after a blank line if there is a memo. restantes
// must begin with its own line break, as none is added after the colon.
QString NoteReprise(const QString& memo, const QString& restantes)
{
    QString r = xTexteMultiligne(memo);
    if (!restantes.isEmpty()) {
        if (!r.isEmpty())
            r += QStringLiteral("\r\n\r\n");
        r += QStringLiteral("Repris de l'ancien logiciel :") + restantes;
    }
    return r;
}

// Constant columns are absent from the notes, so their values are reported once for the table.
// Empty ones are not listed, and nothing is written if none remains.
void NoterConstantes(TxContexte& contexte, const QString& table, const QMap<QString, QString>& constantes)
{
    QString liste;
    for (auto it = constantes.constBegin(); it != constantes.constEnd(); ++it)
        if (!it.value().isEmpty())
            liste += xFormat(QStringLiteral("%s = « %s », "), {it.key(), it.value()});
    while (!liste.isEmpty() && (liste.endsWith(u',') || liste.endsWith(u' ')))
        liste.chop(1);
    if (!liste.isEmpty())
        contexte.Rapport.Noter(QStringLiteral("  %s : valeurs par défaut, les mêmes sur toutes les lignes, non reprises : %s"), {table, liste});
}

// ---------------------------------------------------------------- Codes

QString xMinuscules(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() - u'A' + u'a'));
    return r;
}

// Works on unaccented letters only: "PARIS" gives "Paris", while "ÉTÉ" gives "ÉtÉ".
QString xCapitaliser(const QString& s)
{
    QString r = xMinuscules(Rogner(s));
    if (!r.isEmpty() && r[0].unicode() >= u'a' && r[0].unicode() <= u'z')
        r[0] = QChar(char16_t(r[0].unicode() - u'a' + u'A'));
    return r;
}

// A blank country means France. One that is not in the table gives an empty code, which the caller
// must expect.
QString CodePays(TxContexte& contexte, const QString& ancien)
{
    const QString a = Rogner(ancien);
    if (a.isEmpty())
        return QStringLiteral("FR");
    return contexte.Pays.value(xMajuscules(a));
}

namespace {

// In the first two tables this is a written form and its code; in Libelles it is a code and its
// label, read as UTF-8 because of the accents.
struct TxForme {
    const char* Texte;
    const char* Code;
};

// Written forms, normalised (upper case, dots as blanks, single blanks).
const TxForme Formes[] = {
    {"MONSIEUR", "M"},
    {"M", "M"},
    {"MR", "M"},
    {"MRS", "M"},
    {"MADAME", "MME"},
    {"MME", "MME"},
    {"MDE", "MME"},
    {"MDME", "MME"},
    {"MADEMOISELLE", "MLLE"},
    {"MLLE", "MLLE"},
    {"MLE", "MLLE"},
    {"MELLE", "MLLE"},
    {"MADAMOISELLE", "MLLE"},
    {"M ET MME", "MMME"},
    {"MME ET M", "MMME"},
    {"MR ET MME", "MMME"},
    {"M OU MME", "MMME"},
    {"MR OU MME", "MMME"},
    {"MONSIEUR MADAME", "MMME"},
    {"MONSIEUR ET MADAME", "MMME"},
    {"SOCIETE", "STE"},
    {"STE", "STE"},
    {"STE DES", "STE"},
    {"SARL", "SARL"},
    {"SAS", "SAS"},
    {"SASU", "SASU"},
    {"SA", "SA"},
    {"EURL", "EURL"},
    {"SCI", "SCI"},
    {"SNC", "SNC"},
    {"EARL", "EARL"},
    {"ETS", "ETS"},
    {"ETABLISSEMENT", "ETS"},
    {"ETABLISSEMENTS", "ETS"},
    {"ASSOCIATION", "ASSO"},
};

// Consulted only when the first table knows nothing.
const TxForme Secondes[] = {
    {"ENTREPRISE", "ENT"}, {"ENT", "ENT"}, {"DOCTEUR", "DR"}, {"DR", "DR"}, {"MAITRE", "ME"},
};

const TxForme Libelles[] = {
    {"MLLE", "Mademoiselle"}, {"MMME", "Monsieur et Madame"}, {"ETS", "Établissements"},
    {"ENT", "Entreprise"},    {"DR", "Docteur"},              {"ME", "Maître"},
};

const char* const CodesSociete[] = {"STE", "SARL", "SAS", "SASU", "SA", "EURL", "SCI", "SNC", "EARL", "ETS", "ENT", "ASSO", "GIE", "SCOP"};

// The whole text must match, so "M ET MME" is not mistaken for "M". An empty result means unknown.
QString Chercher(const QString& texte, const TxForme* debut, const TxForme* fin)
{
    QString code;
    for (const TxForme* f = debut; f != fin; ++f)
        if (texte == QLatin1String(f->Texte))
            code = QString::fromLatin1(f->Code);
    return code;
}

// " M.et  Mme " becomes "M ET MME": upper case, dots as blanks, repeated blanks reduced to one,
// ends trimmed.
QString NormaliserCivilite(const QString& s)
{
    QString t = xMajuscules(Rogner(s));
    t.replace(u'.', u' ');
    QString r;
    r.reserve(t.size());
    for (QChar c : t) {
        if (c == u' ' && (r.isEmpty() || r.endsWith(u' ')))
            continue;
        r += c;
    }
    return Rogner(r);
}

} // namespace

// A blank title succeeds with an empty code; an unrecognised one returns false, also with an empty
// code. A recognised code missing from CIVILITES is created there, so the call may write to the
// target. connus, when given, spares a query for codes already met.
bool CodeCivilite(TxContexte& contexte, const QString& ancienne, QString& code, QSet<QString>* connus)
{
    code.clear();
    const QString texte = NormaliserCivilite(ancienne);
    if (texte.isEmpty())
        return true;
    code = Chercher(texte, std::begin(Formes), std::end(Formes));
    if (code.isEmpty())
        code = Chercher(texte, std::begin(Secondes), std::end(Secondes));
    if (code.isEmpty())
        return false;
    if (connus && connus->contains(code))
        return true;
    if (connus)
        connus->insert(code); // there once this call ends, or the run ends with its error
    if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CIVILITES WHERE CODE = ?"), {code}) > 0)
        return true;
    // A code without an entry in Libelles is its own label, as with SARL. The new row goes last:
    // after a highest ORDRE of 4 it gets 5, in an empty table 1.
    QString libelle = code;
    for (const TxForme& l : Libelles)
        if (code == QLatin1String(l.Texte))
            libelle = QString::fromUtf8(l.Code);
    Connexion().Executer(
        QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES (?, ?, (SELECT COALESCE(MAX(ORDRE), 0) + 1 FROM CIVILITES))"),
        {code, libelle});
    contexte.Rapport.Noter(QStringLiteral("  civilité %s « %s » créée"), {code, libelle});
    return true;
}

// The family decides first, and any non-empty family other than the two named means a company.
// With no family the title decides: "SARL" gives ENTREPRISE, "MME" or nothing gives PARTICULIER.
QString StatutClient(const QString& famille, const QString& civilite)
{
    const QString f = xMajuscules(famille);
    if (f.contains(QStringLiteral("PARTICULIER")))
        return QStringLiteral("PARTICULIER");
    if (f.contains(QStringLiteral("ADMINISTRATION")))
        return QStringLiteral("ADMINISTRATION");
    if (!f.isEmpty())
        return QStringLiteral("ENTREPRISE");
    const QString c = xMajuscules(civilite);
    for (const char* s : CodesSociete)
        if (c == QLatin1String(s))
            return QStringLiteral("ENTREPRISE");
    return QStringLiteral("PARTICULIER");
}

} // namespace zov
