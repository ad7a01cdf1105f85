/*
 * Finds the first listed entry whose folded words stand side by side in a text, and gives its
 * place there. List entries and searched text pass through the same JetonsDuTexte and
 * FormeCaractere, so a change to the folding acts on both sides alike. The entries sit in one
 * process-wide table, filled by the first search and kept until it is forgotten or loaded anew.
 */
#include "maintenance/MotsIndesirables.h"

#include "core/Connexion.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

namespace zov {

namespace {

struct TxEntree {
    QStringList Formes;
    QString Texte;
};

struct TxTable {
    QVector<TxEntree> Entrees;
    bool Charge = false;
};

TxTable& Table()
{
    static TxTable t;
    return t;
}

void Ajouter(const QString& e)
{
    TxEntree entree;
    qsizetype total = 0;
    for (const TxJetonTexte& j : JetonsDuTexte(e)) {
        entree.Formes << j.Forme;
        total += j.Forme.size();
    }
    // An entry that folds to one character or none is dropped: "aa" becomes "a" and would match
    // that lone letter. This also keeps Formes non-empty, which the search needs to find its last
    // word.
    if (total <= 1)
        return;
    entree.Texte = e.trimmed();
    Table().Entrees << entree;
}

// Strings at any depth become entries; the keys of objects are ignored.
void Parcourir(const QJsonValue& v)
{
    if (v.isString()) {
        Ajouter(v.toString());
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            Parcourir(it.value());
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            Parcourir(e);
    }
}

} // namespace

QString FormeCaractere(QChar c)
{
    // The two strings pair by position, so they must keep the same length: "4" and "@" both give
    // "a".
    static const QString de = QStringLiteral("àâäáãåçèéêëìíîïñòóôöõøùúûüýÿ0134@");
    static const QString vers = QStringLiteral("aaaaaaceeeeiiiinoooooouuuuyyoieaa");
    const QString f = QLocale().toLower(QString(c));
    if (f == u"æ")
        return QStringLiteral("ae");
    if (f == u"œ")
        return QStringLiteral("oe");
    if (f == u"ß")
        return QStringLiteral("ss");
    if (f.size() == 1) {
        const qsizetype i = de.indexOf(f[0]);
        if (i >= 0)
            return QString(vers[i]);
    }
    return f;
}

QVector<TxJetonTexte> JetonsDuTexte(const QString& t)
{
    QVector<TxJetonTexte> mots;
    QString w;
    int debut = 0;
    auto finir = [&](int j) {
        if (w.isEmpty())
            return;
        QString forme;
        // Runs shrink after folding, so "Bé3" gives "be"; repeated digits stay, "22" remains "22".
        for (const QChar c : w)
            if (!(c.isLetter() && !forme.isEmpty() && forme.back() == c))
                forme += c;
        // The length counts the source text, not the form: "œuf" spans 3 though its form "oeuf"
        // has 4.
        mots.push_back({debut, j - debut + 1, forme});
        w.clear();
    };
    for (int i = 1; i <= int(t.size()); ++i) {
        const QString f = FormeCaractere(t[i - 1]);
        if (f.isEmpty() || !(f[0].isLetter() || f[0].isNumber())) {
            finir(i - 1);
        } else {
            if (w.isEmpty())
                debut = i;
            w += f;
        }
    }
    finir(int(t.size()));
    return mots;
}

void ChargerMotsDepuisJson(const QString& json)
{
    TxTable& t = Table();
    t.Entrees.clear();
    t.Charge = true;
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (d.isNull())
        return;
    if (d.isObject() && d.object().contains(QStringLiteral("mots")))
        Parcourir(d.object().value(QStringLiteral("mots")));
    else if (d.isObject())
        Parcourir(d.object());
    else
        Parcourir(d.array());
}

void ChargerMotsIndesirables()
{
    TxTable& t = Table();
    if (t.Charge)
        return;
    // Set before reading, so a list that is absent or fails to load is not tried again at each
    // search.
    t.Charge = true;
    try {
        QFile ressource(QStringLiteral(":/ZOV_MOTS_INDESIRABLES"));
        if (ressource.open(QIODevice::ReadOnly)) {
            ChargerMotsDepuisJson(QString::fromUtf8(ressource.readAll()));
            return;
        }
        QFile fichier(QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("Zov.MotsIndesirables.json")));
        if (fichier.open(QIODevice::ReadOnly))
            ChargerMotsDepuisJson(QString::fromUtf8(fichier.readAll()));
    } catch (...) {
        t.Entrees.clear();
    }
}

void OublierMotsIndesirables() { Table() = TxTable(); }

TxMotTrouve ChercherMotIndesirable(const QString& texte)
{
    ChargerMotsIndesirables();
    const QVector<TxJetonTexte> mots = JetonsDuTexte(texte);
    const qsizetype m = mots.size();
    // The order of the list decides, not the position in the text: an earlier entry wins even if
    // it matches further on.
    for (const TxEntree& e : Table().Entrees) {
        const qsizetype n = e.Formes.size();
        for (qsizetype j = 0; j + n <= m; ++j) {
            bool egal = true;
            for (qsizetype k = 0; k < n && egal; ++k)
                egal = mots[j + k].Forme == e.Formes[k];
            if (egal) {
                const TxJetonTexte& dernier = mots[j + n - 1];
                // From the first word's start to the last word's end: "gros mot" in "un gros mot"
                // has words at 4 and 9, so 9 + 3 - 4 = 8.
                return {e.Texte, mots[j].Debut, dernier.Debut + dernier.Longueur - mots[j].Debut};
            }
        }
    }
    return {};
}

} // namespace zov
