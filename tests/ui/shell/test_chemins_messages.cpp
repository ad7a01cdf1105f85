// A message that sends the user to a screen names it by its path in the
// navigation tree, « Rubrique ▸ Entrée », and that path exists: the
// program's texts are walked against the tree.
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/shell/Navigation.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The entries of each heading, by the heading's label.
using TxArbre = QHash<QString, QStringList>;

// Only two levels are read: the root's children become the keys and their children the entries,
// separators left out. Anything nested deeper would not count as a valid path for Fautes.
TxArbre ArbreDeNavigation()
{
    TxArbre a;
    for (const auto& r : Navigation().Racine()->Enfants()) {
        // The lookup creates the key even when a heading has no entry, so such a heading stays in
        // the tree with an empty list and any « ▸ » after it is a fault.
        QStringList& entrees = a[r->Libelle];
        for (const auto& e : r->Enfants())
            if (!e->EstSeparateur)
                entrees << e->Libelle;
    }
    return a;
}

bool EstLettre(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The match must end on a word boundary: « Niveaux de relance. » begins with the entry « Niveaux
// de relance » because a full stop follows it, while a letter, digit or underscore there refuses
// it. The size test comes first so that an exact match never indexes past the end.
bool CommencePar(const QString& texte, const QString& debut, Qt::CaseSensitivity casse)
{
    return texte.startsWith(debut, casse) && (texte.size() == debut.size() || !EstLettre(texte[debut.size()]));
}

// The faults of one text: a heading followed by « ▸ » and no entry of
// its own, a heading followed by « > », or a heading and an entry set
// apart by a comma.
QStringList Fautes(const QString& texte, const TxArbre& arbre)
{
    QStringList fautes;
    for (auto r = arbre.cbegin(); r != arbre.cend(); ++r) {
        const QString& rubrique = r.key();
        for (qsizetype i = texte.indexOf(rubrique); i >= 0; i = texte.indexOf(rubrique, i + 1)) {
            // A heading found inside a longer word is not a mention of it. Only the left side is
            // tested here, since each branch below requires a space or a comma on the right.
            if (i > 0 && EstLettre(texte[i - 1]))
                continue;
            // The untrimmed rest shows whether a space really follows the heading; the trimmed one
            // skips any run of blanks or line breaks before the sign.
            const QString suite = texte.mid(i + rubrique.size());
            const QString apres = suite.trimmed();
            const QString extrait = texte.mid(i, rubrique.size() + 40);
            if (suite.startsWith(u' ') && apres.startsWith(u'▸')) {
                const QString entree = apres.mid(1).trimmed();
                if (std::none_of(r.value().cbegin(), r.value().cend(),
                                 [&](const QString& e) { return CommencePar(entree, e, Qt::CaseSensitive); }))
                    fautes << QStringLiteral("pas d'entrée de « %1 » : %2").arg(rubrique, extrait);
            } else if (suite.startsWith(u' ') && apres.startsWith(u'>')) {
                fautes << QStringLiteral("« > » au lieu de « ▸ » : %1").arg(extrait);
            } else if (suite.startsWith(QStringLiteral(", "))) {
                // Unlike the triangle, the comma is tested against the entries of every heading
                // and without regard to case, so « (Paramètres, renseignements généraux) » is
                // caught though that entry sits under Administration.
                const QString entree = suite.mid(2);
                for (const QStringList& entrees : arbre)
                    for (const QString& e : entrees)
                        if (CommencePar(entree, e, Qt::CaseInsensitive))
                            fautes << QStringLiteral("une virgule au lieu de « ▸ » : %1").arg(extrait);
            }
        }
    }
    return fautes;
}

TEST(CheminsMessages, LesFautesDUnCheminSontVues)
{
    TxSessionEssai session;
    const TxArbre arbre = ArbreDeNavigation();
    struct Cas {
        const char16_t* Texte;
        bool Faute;
    };
    // The cases go in contrasts: « Niveaux de relance » passes under Financier and fails under
    // Paramètres, and « Transférer des documents » fails where « Transfert de documents » passes.
    const Cas cas[] = {
        {u"Aucun niveau de relance n'est actif : Financier ▸ Niveaux de relance.", false},
        {u"Aucun niveau de relance n'est actif : Paramètres ▸ Niveaux de relance.", true},
        {u"(Administration ▸ Renseignements généraux, page Facturation électronique)", false},
        {u"(Paramètres, renseignements généraux)", true},
        {u"(Paramètres > Banques)", true},
        {u"(Administration > Comptabilité)", true},
        {u"passez par Ventes ▸ Transférer des documents.", true},
        {u"passez par Ventes ▸ Transfert de documents.", false},
        {u"la ligne, et Catalogue ▸ Unités de mesure (code normalisé)", false},
        {u"Administration ▸ Clôtures et intégrité.", true},
        {u"Paramètres ▸ Clôtures et intégrité.", false},
        {u"Paramétrage ▸ Versions… pour y revenir", false},
        {u"Statistiques des ventes, factures comprises", false},
    };
    // Only the presence of a fault is compared, not the number, because one comma can match
    // several entries.
    for (const Cas& c : cas)
        EXPECT_EQ(!Fautes(QString::fromUtf16(c.Texte), arbre).isEmpty(), c.Faute) << QString::fromUtf16(c.Texte).toStdString();
}

// The program's own sources (tests and measures aside): adjacent string
// literals joined, the escaped triangle read as itself, comment lines
// skipped.
TEST(CheminsMessages, ChaqueMessageNommeUnCheminDeLArbre)
{
    TxSessionEssai session;
    const QString racine = qEnvironmentVariable("ZOV_RACINE");
    ASSERT_FALSE(racine.isEmpty());
    const TxArbre arbre = ArbreDeNavigation();
    // A closing quote, blanks holding a line break, an optional prefix and an opening quote are
    // removed together, so a path cut between two source lines reads as one. Literals side by side
    // on one line stay apart.
    const QRegularExpression jointure(QStringLiteral("\"\\s*\\n\\s*(u8|u|L)?\""));
    QStringList fautes;
    int fichiers = 0;
    for (const char* dossier : {"core", "data", "einvoice", "report", "screens", "ui", "maintenance", "assistant", "migration",
                                "games", "platform"}) {
        QDirIterator it(racine + u'/' + QString::fromLatin1(dossier), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            if (chemin.endsWith(QLatin1String("/ui/shell/Navigation.cpp")))
                continue;
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
            ++fichiers;
            QStringList lignes;
            for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n')) {
                const QString t = l.trimmed();
                // A leading star marks a comment only when alone or followed by a space or a
                // slash, so a line such as « *p = 0; » is kept. A comment placed after code on its
                // line is kept too and gets checked.
                const bool commentaire = t.startsWith(QLatin1String("//"))
                                         || (t.startsWith(u'*') && (t.size() == 1 || t[1] == u' ' || t[1] == u'/'));
                if (!commentaire)
                    lignes << l;
            }
            QString texte = lignes.join(u'\n');
            // This comes after the comment lines are dropped: one left between two literals would
            // keep the expression from joining them.
            texte.replace(jointure, QString());
            texte.replace(QStringLiteral("\\u25B8"), QStringLiteral("▸"), Qt::CaseInsensitive);
            for (const QString& faute : Fautes(texte, arbre))
                fautes << chemin.mid(racine.size() + 1) + QStringLiteral(" : ") + faute;
        }
    }
    // A missing folder yields an empty walk and no error, so without this floor a wrong root would
    // pass with no fault found.
    EXPECT_GT(fichiers, 500);
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(u'\n').toStdString();
}

} // namespace
