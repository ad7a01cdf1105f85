#include "report/language/Lexique.h"

#include <QHash>
#include <QStringView>

#include <charconv>
#include <utility>

namespace zov::report {

namespace {

bool DebutDeMot(QChar c) { return c.isLetter() || c == u'_'; }
bool DansMot(QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; }
bool FinDeLigne(QChar c) { return c == u'\r' || c == u'\n'; }

// The state of one pass: where we are, which line, and whether the line or
// the statement has started.
class TxDecoupeur {
public:
    TxDecoupeur(const QString& texte, QVector<TxJeton>& jetons, QHash<QStringView, QString>& textes)
        : T(texte), N(texte.size()), FJetons(jetons), FTextes(textes)
    {
        FJetons.clear();
        FJetons.reserve(N / 4 + 2);
    }

    void Decouper();

private:
    QChar At(qsizetype i) const { return i < N ? T[i] : QChar(); }
    void Ajouter(TxSorteJeton sorte, QString texte, double nombre = 0);
    void SauterLigne(); // up to, not including, the line break
    void Chaine();
    void Crochet();
    bool Origine();
    void Mot();
    void Nombre();
    void Operateur();
    QString Extrait(qsizetype debut, qsizetype n);
    [[noreturn]] void Erreur(const QString& message) const { throw ExReport(message, FLigne); }

    const QString& T;
    const qsizetype N;
    qsizetype I = 0;
    int32_t FLigne = 1;
    bool FLigneEntamee = false;
    bool FDebutInstruction = true;
    QVector<TxJeton>& FJetons;
    // Scripts repeat their words and strings: each distinct text is made once
    // and shared by its tokens. A key views the text it maps to.
    QHash<QStringView, QString>& FTextes;
};

// Shared texts: appending them costs no allocation.
const QString TexteVide;
const QString TextePoint = QStringLiteral(".");
const QString TexteParOuvre = QStringLiteral("(");
const QString TexteParFerme = QStringLiteral(")");
const QString TexteVirgule = QStringLiteral(",");
const QString TexteSeparateur = QStringLiteral(":");

void TxDecoupeur::Ajouter(TxSorteJeton sorte, QString texte, double nombre)
{
    FJetons.append(TxJeton{sorte, std::move(texte), nombre, FLigne});
    FLigneEntamee = true;
    FDebutInstruction = sorte == jtSeparateur;
}

QString TxDecoupeur::Extrait(qsizetype debut, qsizetype n)
{
    const QStringView vue(T.constData() + debut, n);
    auto it = FTextes.constFind(vue);
    if (it == FTextes.cend()) {
        const QString texte = vue.toString();
        it = FTextes.insert(QStringView(texte), texte);
    }
    return it.value();
}

void TxDecoupeur::SauterLigne()
{
    while (I < N && !FinDeLigne(T[I]))
        ++I;
}

void TxDecoupeur::Chaine()
{
    const qsizetype debut = ++I;
    while (I < N && T[I] != u'"' && !FinDeLigne(T[I]))
        ++I;
    if (I >= N || T[I] != u'"')
        Erreur(QStringLiteral("guillemet fermant manquant"));
    Ajouter(jtChaine, Extrait(debut, I - debut));
    ++I;
}

void TxDecoupeur::Crochet()
{
    const qsizetype debut = ++I;
    while (I < N && T[I] != u']' && !FinDeLigne(T[I]))
        ++I;
    if (I >= N || T[I] != u']')
        Erreur(QStringLiteral("crochet fermant manquant"));
    Ajouter(jtCrochet, Extrait(debut, I - debut));
    ++I;
}

// "<Origine" heading a line marks a line the script ignores.
bool TxDecoupeur::Origine()
{
    if (FLigneEntamee)
        return false;
    qsizetype fin = I + 1;
    while (fin < N && T[fin].isLetter())
        ++fin;
    if (!MemeTexteSansAccents(T.mid(I + 1, fin - I - 1), QStringLiteral("origine")))
        return false;
    SauterLigne();
    return true;
}

void TxDecoupeur::Mot()
{
    const qsizetype debut = I++;
    while (I < N && DansMot(T[I]))
        ++I;
    const qsizetype n = I - debut;
    // Rem opens a comment only where a statement starts.
    if (FDebutInstruction && n == 3 && MemeTexteSansAccents(T.mid(debut, 3), QStringLiteral("rem"))) {
        SauterLigne();
        return;
    }
    Ajouter(jtMot, Extrait(debut, n));
}

void TxDecoupeur::Nombre()
{
    const qsizetype debut = I;
    while (I < N && T[I].isDigit())
        ++I;
    if (I + 1 < N && T[I] == u'.' && T[I + 1].isDigit()) {
        I += 2;
        while (I < N && T[I].isDigit())
            ++I;
    }
    QString litteral = Extrait(debut, I - debut);
    // Digits of other scripts count as digits here but do not convert.
    bool lisible = true;
    for (QChar c : litteral)
        lisible = lisible && (c == u'.' || (c >= u'0' && c <= u'9'));
    double v = 0;
    if (lisible) {
        const QByteArray ascii = litteral.toLatin1();
        const auto [fin, erreur] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
        lisible = erreur == std::errc() && fin == ascii.constData() + ascii.size();
    }
    if (!lisible)
        Erreur(QStringLiteral("nombre illisible : ") + litteral);
    Ajouter(jtNombre, std::move(litteral), v);
}

void TxDecoupeur::Operateur()
{
    static const QString Simples[] = {
        QStringLiteral("%"), QStringLiteral("&"), QStringLiteral("*"), QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("/"), QStringLiteral("<"), QStringLiteral("="),
        QStringLiteral(">"), QStringLiteral("@"), QStringLiteral("^")};
    static const QString Different = QStringLiteral("<>");
    static const QString InferieurEgal = QStringLiteral("<=");
    static const QString SuperieurEgal = QStringLiteral(">=");
    const QChar c = T[I++];
    if (c == u'<' && At(I) == u'>') {
        ++I;
        Ajouter(jtOperateur, Different);
    } else if (c == u'<' && At(I) == u'=') {
        ++I;
        Ajouter(jtOperateur, InferieurEgal);
    } else if (c == u'>' && At(I) == u'=') {
        ++I;
        Ajouter(jtOperateur, SuperieurEgal);
    } else {
        static const char16_t Signes[] = u"%&*+-/<=>@^";
        const char16_t s = c == u'\u00D7' ? u'*' : c.unicode();
        for (int k = 0; Signes[k]; ++k)
            if (Signes[k] == s)
                Ajouter(jtOperateur, Simples[k]);
    }
}

bool EstOperateur(QChar c)
{
    switch (c.unicode()) {
    case u'%': case u'&': case u'*': case u'+': case u'-': case u'/': case u'<': case u'=': case u'>':
    case u'@': case u'^': case u'\u00D7':
        return true;
    default:
        return false;
    }
}

void TxDecoupeur::Decouper()
{
    while (I < N) {
        const QChar c = T[I];
        if (FinDeLigne(c)) {
            if (FLigneEntamee)
                Ajouter(jtFinLigne, TexteVide);
            FLigneEntamee = false;
            FDebutInstruction = true;
            ++FLigne;
            I += (c == u'\r' && At(I + 1) == u'\n') ? 2 : 1;
        } else if (c.isSpace()) {
            ++I;
        } else if (c == u'\'') {
            SauterLigne();
        } else if (c == u'"') {
            Chaine();
        } else if (c == u'[') {
            Crochet();
        } else if (c == u'<' && Origine()) {
            // the rest of the line is skipped
        } else if (DebutDeMot(c)) {
            Mot();
        } else if (c.isDigit()) {
            Nombre();
        } else if (EstOperateur(c)) {
            Operateur();
        } else if (c == u'(') {
            Ajouter(jtParOuvre, TexteParOuvre), ++I;
        } else if (c == u')') {
            Ajouter(jtParFerme, TexteParFerme), ++I;
        } else if (c == u',') {
            Ajouter(jtVirgule, TexteVirgule), ++I;
        } else if (c == u'.') {
            Ajouter(jtPoint, TextePoint), ++I;
        } else if (c == u':') {
            Ajouter(jtSeparateur, TexteSeparateur), ++I;
        } else {
            // A character outside the BMP is named whole when its pair is sound.
            const qsizetype n = c.isHighSurrogate() && At(I + 1).isLowSurrogate() ? 2 : 1;
            Erreur(QStringLiteral("caractère inattendu \"") + T.mid(I, n) + u'"');
        }
    }
    if (FLigneEntamee)
        Ajouter(jtFinLigne, TexteVide);
    else if (FLigne > 1)
        --FLigne;
    Ajouter(jtFin, TexteVide);
}

} // namespace

QVector<TxJeton> DecouperEnJetons(const QString& texte)
{
    QVector<TxJeton> jetons;
    QHash<QStringView, QString> textes;
    TxDecoupeur(texte, jetons, textes).Decouper();
    return jetons;
}

void TxLexique::Decouper(const QString& texte, QVector<TxJeton>& jetons)
{
    // Bounded: a designer that keeps one parser open parses many texts.
    if (FTextes.size() > 20000)
        FTextes.clear();
    TxDecoupeur(texte, jetons, FTextes).Decouper();
}

bool EstMot(const TxJeton& jeton, const QString& mot)
{
    return jeton.Sorte == jtMot && MemeTexteSansAccents(jeton.Texte, mot);
}

QString DecrireJeton(const TxJeton& j)
{
    switch (j.Sorte) {
    case jtMot:
    case jtNombre:
    case jtOperateur:
        return j.Texte;
    case jtChaine:
        return u'"' + j.Texte + u'"';
    case jtCrochet:
        return u'[' + j.Texte + u']';
    case jtPoint:
        return QStringLiteral(".");
    case jtParOuvre:
        return QStringLiteral("(");
    case jtParFerme:
        return QStringLiteral(")");
    case jtVirgule:
        return QStringLiteral(",");
    case jtSeparateur:
        return QStringLiteral(":");
    case jtFinLigne:
        return QStringLiteral("fin de ligne");
    case jtFin:
        return QStringLiteral("fin du script");
    }
    return {};
}

// ---------------------------------------------------------------- SQL marks

QVector<int32_t> PositionsParametres(const QString& sql)
{
    QVector<int32_t> r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar fermant = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == fermant) {
                    // A doubled quote is a quote inside; brackets have no escape.
                    if (fermant != u']' && i + 1 < n && sql[i + 1] == fermant) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\r' && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else {
            if (c == u'?')
                r.append(int32_t(i + 1));
            ++i;
        }
    }
    return r;
}

int32_t NombreParametres(const QString& sql) { return int32_t(PositionsParametres(sql).size()); }

} // namespace zov::report
