/*
 * Turns a base query and the columns' filters, sorts and grouping into SQL, and reads the list in
 * two stages: first the ordered keys, then the displayed values one page at a time, into a cache
 * looked up by key. Keys come from an open cursor or a background reader, and LireSuite carries on
 * with either. Totals and groups have statements of their own under the same criteria. Changing a
 * filter, sort or grouping reads nothing; Recharger or RechargerEnFond must follow. Background
 * results are collected by the owner through LireSuite, PrendrePage and PrendreTotaux, and Vider
 * drops all data and readers together.
 */
#include "data/lists/Source.h"

#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/ErreursRequete.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "core/TacheFond.h"
#include "data/reference/FormatMonnaie.h"
#include "data/lists/Filtre.h"
#include "data/lists/LectureFond.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <functional>

namespace zov {

// A list of exactly this many rows is accepted; one more key makes the reading fail. LireCles and
// PrendreClesFond both apply the limit and must agree.
int32_t PlafondLignesListe = 2000000;

namespace {

// Firebird 3 takes at most 1,500 values in one IN list.
constexpr int MaxValeursIn = 1500;

// The keys of one run of a page's statement (SqlPageListe).
constexpr int ClesParLecturePage = 25;

bool MemeNom(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool Contient(const QStringList& l, const QString& nom)
{
    return std::any_of(l.begin(), l.end(), [&](const QString& n) { return MemeNom(n, nom); });
}

// Trimmed, empty ones and repeats (any case) dropped.
QStringList NomsNettoyes(const QStringList& noms)
{
    QStringList r;
    for (const QString& n : noms) {
        const QString t = n.trimmed();
        if (!t.isEmpty() && !Contient(r, t))
            r << t;
    }
    return r;
}

// The order counts: A, B differs from B, A. DefinirColonnesLues needs this because the order
// decides where each value sits in a cached row.
bool MemesNoms(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!MemeNom(a[i], b[i]))
            return false;
    return true;
}

QString Marqueurs(int n)
{
    // Gives "?, ?, ?" for 3 and an empty text for 0. The number of markers must equal the number
    // of values bound to them.
    QString r;
    r.reserve(n * 3);
    for (int i = 0; i < n; ++i)
        r += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return r;
}

// Characters as the engine counts them: a surrogate pair is one.
qsizetype NbCaracteres(const QString& s)
{
    qsizetype n = s.size();
    for (const QChar c : s)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// Tells the program's own exceptions from the others. LireSuite passes the former on and answers
// the latter by reading again.
bool EstErreurProgramme(const std::exception& e) { return dynamic_cast<const EZov*>(&e) != nullptr; }

// Background readers are started from the main thread only.
bool EstFilPrincipal()
{
    // Without an application object the answer is false, and the readings then run in the
    // foreground.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && !DansTacheFond();
}

QString MessagePlafond(int32_t plafond)
{
    return Traduire(QStringLiteral("Cette liste dépasse %1 lignes : filtrez-la (une période, un client, "
                                   "un article) avant de l'ouvrir."))
        .arg(FormaterDecimales(double(plafond), 0));
}

// The read in the caller's transaction when it joins it, else in a
// read-only one of its own.
void LireDansSaTransaction(TxConnexion& c, bool rejoindre, const QString& sql, const std::function<void(TxRequete&)>& lire)
{
    // The caller's transaction is neither committed nor rolled back here; ending it stays the
    // caller's business.
    if (rejoindre) {
        TxRequete q(c, sql);
        lire(q);
        return;
    }
    std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
    {
        // The inner block destroys the request before the transaction it runs in is committed.
        TxRequete q(c, *tx, sql);
        lire(q);
    }
    tx->Valider();
}

void Abandonner(std::shared_ptr<IxLectureFond>& lecteur)
{
    // Accepts an empty pointer, so callers need not check whether a reader is running. Afterwards
    // the pointer is empty, which the rest of the class takes as no reading in progress.
    if (lecteur) {
        lecteur->Abandonner();
        lecteur.reset();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Free-standing helpers

QString TxSelectionListe::Requete() const { return InsererValeurs(Sql + OrdreSql, Valeurs); }

QString TxSelectionListe::Condition() const
{
    // With no criteria a condition that is true for any row is returned, so the text can follow a
    // WHERE or an AND without a special case.
    if (Criteres.isEmpty())
        return QStringLiteral("1 = 1");
    return InsererValeurs(Criteres, Valeurs);
}

QVector<QVariantList> LotsDeCles(const QVariantList& cles, int taille)
{
    // Each batch has exactly taille keys, so one prepared statement serves them all. The last one
    // is filled up by repeating its last key, which adds no row to an IN: 60 keys by 25 give 25,
    // 25, and 10 followed by 15 copies. No keys give no batch.
    QVector<QVariantList> r;
    taille = std::max(taille, 1);
    for (qsizetype debut = 0; debut < cles.size(); debut += taille) {
        QVariantList lot = cles.mid(debut, taille);
        while (lot.size() < taille)
            lot << lot.constLast();
        r << lot;
    }
    return r;
}

QString SqlPageListe(const QString& base, const QString& cle, const QStringList& colonnes)
{
    // The key is field 0 and the columns follow from 1, which is the layout ChargerPage reads.
    // Rows come in no set order, hence the cache by key. The texts go in through one arg call, so
    // a %1 inside the base query is not taken for a place to fill.
    return QStringLiteral("SELECT %1, %2 FROM (%3) X WHERE %1 IN (%4)")
        .arg(cle, colonnes.join(QStringLiteral(", ")), base, Marqueurs(ClesParLecturePage));
}

TxTypeColonne TypeColonneDuChamp(const fb::Champ& champ, int32_t& largeur)
{
    switch (champ.Type()) {
    case fb::tyEntier: largeur = 90; return tcEntier;
    case fb::tyBooleen: largeur = 70; return tcBooleen;
    case fb::tyReel: largeur = 100; return tcDecimal;
    // Two decimals are taken as a sum of money; any other scale is a plain decimal.
    case fb::tyDecimal: largeur = 110; return champ.Echelle() == 2 ? tcMontant : tcDecimal;
    case fb::tyDate: largeur = 90; return tcDate;
    case fb::tyHeure:
    case fb::tyHorodatage: largeur = 130; return tcDateHeure;
    default: break;
    }
    // Eight units of width per character, kept between 80 and 300: 5 characters give 80, 20 give
    // 160 and 100 give 300.
    largeur = std::clamp(8 * champ.LongueurCaracteres(), 80, 300);
    return tcTexte;
}

bool DecrireColonnes(const QString& sql, QVector<TxColonneDecrite>& colonnes, QString& message, bool* nomsEnDouble)
{
    colonnes.clear();
    message.clear();
    if (nomsEnDouble)
        *nomsEnDouble = false;
    try {
        TxConnexion& c = ConnexionCourante();
        // Any text may come here: it runs where it can write nothing.
        std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
        {
            // The description comes from the statement itself; it is never opened, so no row is
            // read. The block ends the request before the transaction is rolled back.
            TxRequete q(c, *t, sql);
            fb::Instruction& i = q.Instruction();
            for (int k = 0; k < i.NbChamps(); ++k) {
                TxColonneDecrite d;
                d.Nom = i.NomChamp(k);
                d.TypeColonne = TypeColonneDuChamp(i[k], d.Largeur);
                d.EstEntier = d.TypeColonne == tcEntier;
                colonnes << d;
            }
        }
        t->Annuler();
    } catch (const std::exception& e) {
        // The failure may come after some columns were added, and a caller must not get half a
        // description along with false.
        colonnes.clear();
        message = TraduireErreurRequete(e);
        if (nomsEnDouble)
            *nomsEnDouble = EstNomDeColonneEnDouble(e);
        return false;
    }
    if (colonnes.isEmpty()) {
        message = QStringLiteral("La requête ne renvoie aucune colonne.");
        return false;
    }
    return true;
}

QString FormaterValeurListe(const fb::Champ& champ, TxTypeColonne type)
{
    // A NULL shows as an empty text for any column type. After that the column's type decides the
    // format, and for text and integer columns the type the engine reports decides instead.
    if (champ.EstNull())
        return {};
    switch (type) {
    case tcDecimal: return FormaterNombre(champ.Double(), 2);
    case tcMontant: return FormaterMontantSymbole(champ.Devise());
    case tcDate: return champ.Date().VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    case tcDateHeure: {
        // The fields as stored, never through the local time zone: that
        // asks the system for its rules at every value, and would move an
        // hour skipped by the change to summer time.
        const DateHeure d = champ.Date();
        const QDate jour = d.VersDate();
        return jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + d.Heure().toString(QStringLiteral("HH:mm"))
                              : QString();
    }
    case tcBooleen: return champ.Booleen() ? Traduire(QStringLiteral("Oui")) : Traduire(QStringLiteral("Non"));
    case tcTexte:
    case tcEntier: break;
    }
    // The engine writes its decimals with a point.
    switch (champ.Type()) {
    case fb::tyDecimal: return FormaterDecimales(champ.Double(), champ.Echelle());
    case fb::tyReel: return FormaterAuPlus(champ.Double(), 6);
    default: return champ.Texte();
    }
}

// ---------------------------------------------------------------------------
// Construction and columns

TxSourceListe::TxSourceListe(const QString& sqlBase, const QString& champCle) : FSqlBase(sqlBase), FChampCle(champCle) {}

TxSourceListe::~TxSourceListe()
{
    // The owner is told first, while the columns and data are still whole. Readers and cursors are
    // let go afterwards.
    if (AvantLiberation)
        AvantLiberation(*this);
    AbandonnerFond();
    AbandonnerPage();
    AbandonnerTotaux();
    FermerLecture();
    FermerPages();
}

TxColonneListe* TxSourceListe::AjouterColonne(std::unique_ptr<TxColonneListe> colonne)
{
    // The source owns the column. The pointer returned stays valid when others are added or moved,
    // since only the owning pointers change place, and it ends with ViderColonnes.
    FColonnes.push_back(std::move(colonne));
    return FColonnes.back().get();
}

TxColonneListe* TxSourceListe::AjouterColonne(const QString& nom, const QString& titre, TxTypeColonne type, int32_t largeur)
{
    return AjouterColonne(std::make_unique<TxColonneListe>(nom, titre, type, largeur));
}

void TxSourceListe::ViderColonnes()
{
    // Cached rows hold their values by column position, so they mean nothing without these
    // columns. The keys do not depend on them and stay.
    FColonnes.clear();
    FCache.clear();
    FPagesChargees.clear();
}

TxColonneListe* TxSourceListe::Colonne(const QString& nom) const
{
    const int i = IndexColonne(nom);
    return i < 0 ? nullptr : FColonnes[size_t(i)].get();
}

int TxSourceListe::IndexColonne(const QString& nom) const
{
    // The first match wins, ignoring case. A linear search does, as a list has few enough columns
    // to show.
    for (size_t i = 0; i < FColonnes.size(); ++i)
        if (MemeNom(FColonnes[i]->Nom, nom))
            return int(i);
    return -1;
}

void TxSourceListe::DeplacerColonne(int de, int vers)
{
    const int n = int(FColonnes.size());
    if (de < 0 || de >= n || vers < 0 || vers >= n || de == vers)
        return;
    // vers is the column's index once the move is done: moving 0 to 2 in A B C D gives B C A D. An
    // index out of range is ignored before this point.
    auto c = std::move(FColonnes[size_t(de)]);
    FColonnes.erase(FColonnes.begin() + de);
    FColonnes.insert(FColonnes.begin() + vers, std::move(c));
}

QVector<TxColonneListe*> TxSourceListe::ColonnesVisibles() const
{
    QVector<TxColonneListe*> r;
    for (const auto& c : FColonnes)
        if (c->Visible)
            r << c.get();
    return r;
}

// Both are asked for every painted cell: no list is built for them.
int TxSourceListe::NbColonnesVisibles() const
{
    int n = 0;
    for (const auto& c : FColonnes)
        n += c->Visible ? 1 : 0;
    return n;
}

TxColonneListe* TxSourceListe::ColonneVisible(int index) const
{
    if (index < 0)
        return nullptr;
    // The index goes down only on visible columns, since a hidden one stops the test first. With
    // visible, hidden, visible, index 1 gives the third.
    for (const auto& c : FColonnes)
        if (c->Visible && index-- == 0)
            return c.get();
    return nullptr;
}

// A sort on one of these already settles the order of rows, so ClauseOrderBy does not add the key
// after it.
void TxSourceListe::DefinirColonnesUniques(const QStringList& noms) { FColonnesUniques = NomsNettoyes(noms); }

// These are the columns that FSqlCles can answer for. SqlDeLecture and SqlDeLecturePour leave that
// statement as soon as another column is needed.
void TxSourceListe::DefinirColonnesLegeres(const QStringList& noms) { FColonnesLegeres = NomsNettoyes(noms); }

void TxSourceListe::DefinirSqlTotaux(const QString& sql, const QStringList& filtres, const QStringList& totaux,
                                     const QString& sansFiltre)
{
    // RequeteTotaux uses these statements only while the filters stay within filtres and the
    // summed columns within totaux. The totals already computed came from the former setting, so
    // they are forgotten.
    FSqlTotaux = sql;
    FSqlTotauxSansFiltre = sansFiltre;
    FFiltresTotaux = NomsNettoyes(filtres);
    FColonnesTotaux = NomsNettoyes(totaux);
    OublierTotaux();
}

void TxSourceListe::DefinirColonnesLues(const QStringList& noms)
{
    const QStringList n = NomsNettoyes(noms);
    // The same list again keeps the cache. A different one changes what each cached row contains,
    // so the pages must be read again, while the keys stay.
    if (MemesNoms(n, FColonnesLues))
        return;
    FColonnesLues = n;
    FCache.clear();
    FPagesChargees.clear();
}

QVector<TxColonneListe*> TxSourceListe::ColonnesChargees() const
{
    // Visible columns come first, then the hidden ones asked for by name: with A and C visible and
    // C, B asked for, the result is A, C, B. This is the order of the values in a cached row, so a
    // change of visibility or order calls for InvaliderDonnees or a reload before values are read.
    QVector<TxColonneListe*> r = ColonnesVisibles();
    for (const QString& nom : FColonnesLues) {
        for (const auto& c : FColonnes) {
            if (!c->Visible && MemeNom(c->Nom, nom)) {
                r << c.get();
                break;
            }
        }
    }
    return r;
}

int TxSourceListe::IndexColonneChargee(const QString& nom) const
{
    // The index counts loaded columns, not positions in FColonnes, and is the one Valeur expects.
    const auto c = ColonnesChargees();
    for (int i = 0; i < c.size(); ++i)
        if (MemeNom(c[i]->Nom, nom))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Sorts and grouping

void TxSourceListe::BasculerTri(const QString& colonne, bool ajouter)
{
    // Without ajouter the column becomes the one sort. Its direction is reversed only if it was
    // already alone; in any other case it starts again as ascending.
    if (!ajouter) {
        if (FTris.size() == 1 && MemeNom(FTris[0].Colonne, colonne)) {
            FTris[0].Sens = FTris[0].Sens == stCroissant ? stDecroissant : stCroissant;
            return;
        }
        FTris = {TxTriListe{colonne, stCroissant}};
        return;
    }
    // With ajouter a column goes from ascending to descending to not sorted, and keeps its rank
    // between the first two. A column not there yet goes last, as the least important sort.
    for (int i = 0; i < FTris.size(); ++i) {
        if (MemeNom(FTris[i].Colonne, colonne)) {
            if (FTris[i].Sens == stCroissant)
                FTris[i].Sens = stDecroissant;
            else
                FTris.removeAt(i);
            return;
        }
    }
    FTris << TxTriListe{colonne, stCroissant};
}

bool TxSourceListe::SensTri(const QString& colonne, TxSensTri& sens, int& rang) const
{
    // The rank starts at 1, and 0 means not sorted. Both outputs are set even when the answer is
    // false, so callers may read them without a check.
    for (int i = 0; i < FTris.size(); ++i) {
        if (MemeNom(FTris[i].Colonne, colonne)) {
            sens = FTris[i].Sens;
            rang = i + 1;
            return true;
        }
    }
    sens = stCroissant;
    rang = 0;
    return false;
}

void TxSourceListe::DefinirRegroupement(const QStringList& colonnes)
{
    // Keys already read keep their old order. ChargerGroupes counts on rows of one group being
    // together, so a reload has to follow a change of grouping.
    FRegroupement = NomsNettoyes(colonnes);
    FGroupesCharges = false;
    ++FGeneration;
}

bool TxSourceListe::EstRegroupee(const QString& colonne) const { return Contient(FRegroupement, colonne); }

// ---------------------------------------------------------------------------
// SQL

QString TxSourceListe::NomSql(const QString& nom) const
{
    // Returns the name as the source spells it, not as it was given, so text from a stored layout
    // or a sort never enters the SQL. An unknown name gives an empty text, which ClauseOrderBy
    // skips.
    if (const TxColonneListe* c = Colonne(nom.trimmed()))
        return c->Nom;
    if (MemeNom(nom.trimmed(), FChampCle))
        return FChampCle;
    return {};
}

QStringList TxSourceListe::SousRequetesMots() const
{
    QStringList r;
    for (const auto& c : FColonnes) {
        const QString filtre = c->Filtre.trimmed();
        if (filtre.isEmpty() || !c->MotsDuFiltre || !filtre.startsWith(u'*'))
            continue;
        // Handles filters of the form *word only: "*acier" gives the word "acier", while "*aci?r"
        // and "*acier*" are left to the ordinary condition. Criteres makes the same choice and the
        // two must stay in step.
        const QString mot = filtre.mid(1).trimmed();
        if (mot.isEmpty() || mot.contains(u'*') || mot.contains(u'?'))
            continue;
        QString sous;
        try {
            sous = c->MotsDuFiltre(mot).trimmed();
        } catch (const std::exception&) {
            sous.clear(); // a failing word index counts as none
        }
        // The sub-query goes into the SQL as it is, with no values bound for it, so the column's
        // function must return a complete text.
        if (!sous.isEmpty())
            r << sous;
    }
    return r;
}

QString TxSourceListe::Criteres(QVariantList& valeurs) const
{
    valeurs.clear();
    QStringList termes;
    for (const auto& c : FColonnes) {
        const QString filtre = c->Filtre.trimmed();
        if (filtre.isEmpty())
            continue;
        // Each condition is added together with its values, because markers are bound by position.
        // A term moved without its values would compare a column with another one's text.
        const TxFiltreTraduit f = TraduireFiltre(c->Nom, filtre, c->TypeColonne);
        // A filter that cannot be understood is left out, so it does not narrow the list.
        if (!f.Reconnu)
            continue;
        for (const QVariant& v : f.Valeurs) {
            // Checked here so that the person reads which column is concerned. The length is
            // counted in characters, with a surrogate pair as one.
            if (v.typeId() == QMetaType::QString && NbCaracteres(v.toString()) > LongueurMaxTexteFiltre)
                throw EZov(Traduire(QStringLiteral("Le filtre de la colonne « %1 » est trop long : %2 caractères au plus."))
                               .arg(c->Titre.isEmpty() ? c->Nom : c->Titre)
                               .arg(LongueurMaxTexteFiltre));
        }
        termes << f.Sql;
        valeurs << f.Valeurs;
        // The extra condition comes on top of the first one and does not replace it. It must
        // therefore hold for any row the first accepts, or rows would vanish from the list.
        if (c->FiltreIndexe) {
            QVariantList v;
            const QString indexe = c->FiltreIndexe(filtre, v);
            if (!indexe.isEmpty()) {
                termes << indexe;
                valeurs << v;
            }
        }
        // The same sub-query also joins in ClauseFrom. It is needed here as well because Selection
        // uses the criteria without that join.
        if (!c->MotsDuFiltre || !filtre.startsWith(u'*'))
            continue;
        const QString mot = filtre.mid(1).trimmed();
        if (mot.isEmpty() || mot.contains(u'*') || mot.contains(u'?'))
            continue;
        QString sous;
        try {
            sous = c->MotsDuFiltre(mot).trimmed();
        } catch (const std::exception&) {
            sous.clear();
        }
        if (!sous.isEmpty())
            termes << QStringLiteral("%1 IN (%2)").arg(FChampCle, sous);
    }
    // Placed last and in brackets: without them, A = ? AND B OR C would let rows matching C
    // through whatever the other filters say.
    const QString requete = FRequete.trimmed();
    if (!requete.isEmpty())
        termes << u'(' + requete + u')';
    return termes.join(QStringLiteral(" AND "));
}

QString TxSourceListe::ClauseWhere(QVariantList& valeurs) const
{
    // Criteres fills valeurs along the way, so the values match the markers of the text returned.
    // The leading space lets the clause follow a FROM directly.
    const QString c = Criteres(valeurs);
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c;
}

QString TxSourceListe::ClauseOrderBy() const
{
    QStringList elements;
    QStringList deja;
    // Groups lead the order and take their direction from a sort on the same column. Grouped by
    // VILLE, sorted by VILLE descending then NOM, with the key ID, the result is ORDER BY VILLE
    // DESC, NOM, ID.
    for (const QString& g : FRegroupement) {
        const QString nom = NomSql(g);
        if (nom.isEmpty() || Contient(deja, nom))
            continue; // only the source's own names reach SQL
        TxSensTri sens;
        int rang;
        const bool desc = SensTri(nom, sens, rang) && sens == stDecroissant;
        elements << (desc ? nom + QStringLiteral(" DESC") : nom);
        deja << nom;
    }
    bool unique = false;
    for (const TxTriListe& t : FTris) {
        const QString nom = NomSql(t.Colonne);
        if (nom.isEmpty())
            continue;
        // Tested before the skip below, since a column already written as a group can be the
        // unique one.
        if (MemeNom(nom, FChampCle) || Contient(FColonnesUniques, nom))
            unique = true;
        if (Contient(deja, nom))
            continue;
        elements << (t.Sens == stDecroissant ? nom + QStringLiteral(" DESC") : nom);
        deja << nom;
    }
    // The key closes the order so that rows with equal sort values have one fixed place. It would
    // add nothing after a unique column.
    if (!unique && !Contient(deja, FChampCle))
        elements << FChampCle;
    return QStringLiteral(" ORDER BY ") + elements.join(QStringLiteral(", "));
}

bool TxSourceListe::EstLegere(const QString& nom) const { return Contient(FColonnesLegeres, nom); }

QString TxSourceListe::SqlDeLecture() const
{
    // FSqlCles is chosen only when the filters, sorts and groups all stay on its columns. A free
    // condition may name any column, so it calls for the base query.
    if (FSqlCles.trimmed().isEmpty() || !FRequete.trimmed().isEmpty())
        return FSqlBase;
    for (const auto& c : FColonnes)
        if (!c->Filtre.trimmed().isEmpty() && !EstLegere(c->Nom))
            return FSqlBase;
    for (const TxTriListe& t : FTris)
        if (!EstLegere(t.Colonne))
            return FSqlBase;
    for (const QString& g : FRegroupement)
        if (!EstLegere(g))
            return FSqlBase;
    return FSqlCles;
}

QString TxSourceListe::ClauseFrom(const QString& requete) const
{
    // With no word filter this is the plain base query. Otherwise the keys found by words are
    // joined to it, the first set of keys standing before the base query and the others after it.
    const QStringList sous = SousRequetesMots();
    const QString base = QStringLiteral("(%1) X").arg(requete);
    if (sous.isEmpty())
        return base;
    // DISTINCT keeps a key that the words give twice from doubling its row in the join. C names
    // the sub-query's column, so it must return exactly one. The number k keeps the aliases apart:
    // K1 with K_CLE1, K2 with K_CLE2.
    auto derivee = [&](int k) {
        return QStringLiteral("(SELECT DISTINCT C FROM (%1) AS K0 (C)) AS K%2 (K_CLE%2)").arg(sous[k - 1]).arg(k);
    };
    QString r = derivee(1) + QStringLiteral(" JOIN ") + base + QStringLiteral(" ON X.%1 = K1.K_CLE1").arg(FChampCle);
    for (int k = 2; k <= sous.size(); ++k)
        r += QStringLiteral(" JOIN %1 ON K%2.K_CLE%2 = X.%3").arg(derivee(k)).arg(k).arg(FChampCle);
    return r;
}

QString TxSourceListe::RequeteCles(QVariantList& valeurs) const
{
    const QString where = ClauseWhere(valeurs);
    return QStringLiteral("SELECT %1 FROM %2%3%4").arg(FChampCle, ClauseFrom(SqlDeLecture()), where, ClauseOrderBy());
}

TxSelectionListe TxSourceListe::Selection(const QStringList& cles) const
{
    TxSelectionListe s;
    s.OrdreSql = ClauseOrderBy();
    // With keys given, the filters and the free condition are ignored: the selection is those
    // rows, in the list's order.
    if (cles.isEmpty()) {
        s.Criteres = Criteres(s.Valeurs);
    } else {
        QStringList listes;
        // Split to stay within the engine's limit: 3200 keys give lists of 1500, 1500 and 200,
        // joined with OR. The brackets added around several lists keep the OR together when the
        // criteria are combined with others.
        for (int debut = 0; debut < cles.size(); debut += MaxValeursIn) {
            const int n = std::min<int>(MaxValeursIn, int(cles.size()) - debut);
            listes << QStringLiteral("%1 IN (%2)").arg(FChampCle, Marqueurs(n));
            for (int i = debut; i < debut + n; ++i) {
                bool ok = false;
                // Keys arrive as text and go back to numbers when the list's keys are numbers. One
                // that does not convert is bound as the text it was.
                const qint64 v = FCleTexte ? 0 : cles[i].trimmed().toLongLong(&ok);
                s.Valeurs << (ok ? QVariant(v) : QVariant(cles[i]));
            }
        }
        s.Criteres = listes.size() == 1 ? listes[0] : u'(' + listes.join(QStringLiteral(" OR ")) + u')';
    }
    s.Sql = s.Criteres.isEmpty() ? QStringLiteral("SELECT * FROM (%1) X").arg(FSqlBase)
                                 : QStringLiteral("SELECT * FROM (%1) X WHERE %2").arg(FSqlBase, s.Criteres);
    return s;
}

bool TxSourceListe::ALignes() const
{
    // Asks the server under the current filters, whatever keys are loaded, and stops at the first
    // row.
    const TxSelectionListe s = Selection({});
    TxConnexion& c = ConnexionCourante();
    std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
    bool une = false;
    {
        TxRequete q(c, *tx, QStringLiteral("SELECT FIRST 1 1 FROM (%1) L").arg(s.Sql));
        q.LierPositions(s.Valeurs);
        une = q.Ouvrir();
    }
    tx->Annuler();
    return une;
}

bool TxSourceListe::EssayerRequete(const QString& texte, int& nbLignes, QString& message) const
{
    // An empty condition is valid and leaves the count at 0. The count covers the base query under
    // this condition alone, without the column filters.
    nbLignes = 0;
    message.clear();
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return true;
    if (t.contains(u';') || t.contains(QStringLiteral("--")) || t.contains(QStringLiteral("/*"))) {
        message = QStringLiteral("Une condition ne contient ni point-virgule ni commentaire.");
        return false;
    }
    // The condition on lines of its own: the engine's place of a fault is
    // then one in the text the person wrote.
    const QString debut = QStringLiteral("SELECT COUNT(*) FROM (%1) X WHERE (\n").arg(FSqlBase);
    try {
        TxConnexion& c = ConnexionCourante();
        std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
        {
            TxRequete q(c, *tx, debut + t + QStringLiteral("\n)"));
            if (q.Ouvrir())
                nbLignes = q.Champ(0).Entier();
        }
        tx->Annuler();
    } catch (const std::exception& e) {
        nbLignes = 0;
        // debut contains a line break of its own and may contain more from the base query, so the
        // number of lines to take off is counted and not assumed.
        message = TraduireErreurRequete(e, int(debut.count(u'\n')));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reading

void TxSourceListe::Recharger(int premieres)
{
    // Emptied first, as this also ends any earlier cursor or background reader before a new one
    // starts.
    Vider();
    QVariantList valeurs;
    const QString sql = RequeteCles(valeurs);
    TxConnexion& c = ConnexionCourante();
    const bool dansAppelant = c.DansUneTransaction();
    // Stopping after the first keys leaves a cursor open for LireSuite. That is avoided inside a
    // caller's transaction, which may end before the cursor does, and with groups, which need the
    // full count.
    const bool partielle = premieres > 0 && FRegroupement.isEmpty() && !dansAppelant;
    try {
        // Outside a caller's transaction, and whenever a free condition is
        // there, the read runs where nothing can be written.
        if (!dansAppelant || !RejointAppelant()) {
            FLectureTx = c.TransactionLecture();
            FLecture = std::make_unique<TxRequete>(c, *FLectureTx, sql, fb::ModePreparation::Gardee);
        } else {
            FLecture = std::make_unique<TxRequete>(c, sql, fb::ModePreparation::Gardee);
        }
        FLecture->LierPositions(valeurs);
        FLecture->Ouvrir();
        // The first field's type settles which vector holds the keys for the whole reading:
        // integers go to FClesNum, anything else is kept as text in FCles.
        FCleTexte = FLecture->Champ(0).Type() != fb::tyEntier;
        if (FCleTexte)
            FCles.reserve(1024);
        else
            FClesNum.reserve(1024);
        LireCles(partielle ? premieres : 0, 0);
    } catch (...) {
        // Raised as it was: the screen that shows it reads its kind.
        Vider();
        throw;
    }
    // Set only once the first keys are in. After a failure the list remains not loaded, and the
    // exception goes to the caller.
    FCharge = true;
    FGroupesCharges = false;
    ++FGeneration;
}

void TxSourceListe::LireCles(int limite, int budgetMs)
{
    QElapsedTimer chrono;
    chrono.start();
    // limite is compared with the total read so far, not with what this call adds. Zero or less
    // means no limit, for the number and for the time alike.
    while (FLecture && !FLecture->Eof() && (limite <= 0 || FNbCles < limite)) {
        // Tested while a row is still waiting, so a list that ends exactly at the limit passes.
        if (FNbCles >= PlafondLignesListe) {
            const int32_t plafond = PlafondLignesListe;
            Vider();
            throw EZovPlafond(MessagePlafond(plafond));
        }
        const fb::Champ champ = FLecture->Champ(0);
        // The text is trimmed because the cache is filled under trimmed keys; without it, a padded
        // key would never find its row.
        if (FCleTexte)
            FCles.push_back(champ.Texte().trimmed());
        else
            FClesNum.push_back(champ.Entier64());
        ++FNbCles;
        FLecture->Suivant();
        // The clock is read once every 256 keys to keep its cost off each row, so a call may run a
        // little over its budget.
        if (budgetMs > 0 && FNbCles % 256 == 0 && chrono.elapsed() >= budgetMs)
            break;
    }
    // Closed as soon as the last key is in, so that no transaction stays open behind a list that
    // is merely displayed.
    if (FLecture && FLecture->Eof())
        FermerLecture();
}

void TxSourceListe::FermerLecture()
{
    if (FLecture)
        AbandonnerTotaux(); // asked for while the keys were still coming
    // The request goes before its transaction. FLectureTx is empty when the reading joined the
    // caller's, which is then left open.
    FLecture.reset();
    if (FLectureTx) {
        // A failure to commit is dropped: only reading was done, and this runs from the destructor
        // and while another exception is being handled.
        try {
            if (FLectureTx->EstActive())
                FLectureTx->Valider();
        } catch (...) {
        }
        FLectureTx.reset();
    }
    if (FCleTexte)
        FCles.resize(FNbCles);
    else
        FClesNum.resize(FNbCles);
}

void TxSourceListe::FermerPages()
{
    // The page statement and its transaction are kept from one page to the next and let go
    // together here, the statement first.
    FPageRequete.reset();
    if (FPagesTx) {
        try {
            if (FPagesTx->EstActive())
                FPagesTx->Valider();
        } catch (const std::exception& e) {
            // A server that does not answer: its connection says so, and
            // what reads next does not wait on it again.
            if (EstServeurPerdu(e) && FPagesConnexion)
                TxReconnexion::Signaler(*FPagesConnexion);
        }
        FPagesTx.reset();
    }
    // Cleared last, since the handler above still needs it to say which connection failed.
    FPagesConnexion = nullptr;
}

bool TxSourceListe::FondSansNouvelles() const
{
    // The timer starts with each background request and starts again when keys arrive, so what is
    // measured is silence, not the length of the reading. With a bound of zero or less, or a timer
    // never started, the answer is false.
    const int borne = TxConnexion::BorneReponse();
    return borne > 0 && FNouvelles.isValid() && FNouvelles.elapsed() > borne;
}

void TxSourceListe::PoserServeurAbsent()
{
    // Comes first, because it also clears the message and the flag set below. The list then counts
    // as loaded, empty, with its message.
    Vider();
    FErreurLecture = TexteListeSansServeur();
    FServeurAbsent = true;
    FCharge = true;
}

void TxSourceListe::ServeurSansReponse()
{
    PoserServeurAbsent();
    // Only the main thread reports the loss, and only of a connection that was open.
    if (EstFilPrincipal() && TxConnexion::Instance().EstOuverte())
        TxReconnexion::Signaler(TxConnexion::Instance());
}

bool TxSourceListe::LireSuite(int millisecondes)
{
    // True means that more keys are to come and the owner should call again. Silence is checked
    // only after taking what has arrived, so keys already there are not lost to a late call.
    if (FFond) {
        const bool encore = PrendreClesFond();
        if (encore && FondSansNouvelles()) {
            ServeurSansReponse();
            return false;
        }
        return encore;
    }
    if (!FLecture)
        return false;
    // A page read while incomplete must be read again. If pages held 100 rows, 250 keys would
    // leave page 2 with 50 rows and the next keys would belong to it.
    if (FNbCles % TaillePageListe != 0)
        FPagesChargees.remove(FNbCles / TaillePageListe); // its new rows are about to arrive
    try {
        LireCles(0, millisecondes);
    } catch (const EZovPlafond& e) {
        // The limit becomes a message on an empty list and not an exception. This handler stands
        // before the general one, which would pass the program's own errors on.
        SignalerPlafond(e.Message());
        return false;
    } catch (const std::exception& e) {
        if (EstErreurProgramme(e))
            throw;
        // Reads to the end in one go, so no cursor is left and the method answers false. If this
        // reading fails too, its exception goes to the caller.
        Recharger(0); // the kept cursor failed: read everything again
    }
    return FLecture != nullptr;
}

void TxSourceListe::AttendrePremieresCles(int nombre, int millisecondes)
{
    QElapsedTimer attente;
    attente.start();
    while (FFond && FNbCles < nombre) {
        // The time allowed covers all the waits together: of 200 ms, a first wait of 150 leaves 50
        // for the next. Running out is no error; the list just has fewer keys.
        const qint64 reste = millisecondes - attente.elapsed();
        if (reste <= 0)
            return;
        FFond->Attendre(int(reste));
        // The keys only: the end and a failure stay for the owner's next
        // LireSuite, as if nobody had waited.
        if (!PrendreClesFond(true))
            return;
    }
}

void TxSourceListe::TerminerLecture()
{
    // The window waits for the background reader no longer than for a
    // statement of its own: a reader that hangs means a server that hangs.
    const int borne = TxConnexion::BorneReponse();
    QElapsedTimer attente;
    attente.start();
    // With a cursor, a budget of 0 reads to the end in a single call. With a background reader,
    // each turn takes what has come and waits up to 20 ms for more.
    while (LireSuite(0)) {
        if (!FFond)
            continue;
        if (borne > 0 && attente.elapsed() > borne) {
            ServeurSansReponse();
            return;
        }
        FFond->Attendre(20);
    }
}

int TxSourceListe::NbLignes()
{
    // The exact number needs the last key, so this can take as long as the reading itself. FNbCles
    // alone is the number so far.
    TerminerLecture();
    return FNbCles;
}

void TxSourceListe::SignalerPlafond(const QString& message)
{
    // Before the message and the flag, which it would erase. The screen finds a loaded list with
    // no rows and the reason in FErreurLecture.
    Vider();
    FErreurLecture = message;
    FPlafondDepasse = true;
    FCharge = true;
    FGroupesCharges = false;
    ++FGeneration;
}

void TxSourceListe::PoserErreurLecture(const QString& message)
{
    Vider();
    FErreurLecture = message;
    FCharge = true;
}

void TxSourceListe::Vider()
{
    // Readers and cursors go before the data. FermerLecture sizes the key vector to FNbCles, so
    // emptying the vectors ahead of it, with the old count still there, would fill them with blank
    // keys. Columns, filters, sorts and grouping are settings and stay.
    AbandonnerFond();
    AbandonnerPage();
    FErreurPage.clear();
    AbandonnerTotaux();
    FermerLecture();
    FermerPages();
    FErreurLecture.clear();
    FPlafondDepasse = false;
    FServeurAbsent = false;
    FCache.clear();
    FPagesChargees.clear();
    FCles = {};
    FClesNum = {};
    FNbCles = 0;
    FCharge = false;
    FGroupesCharges = false;
    FGroupes.clear();
    OublierTotaux();
    ++FGeneration;
}

void TxSourceListe::InvaliderDonnees()
{
    // The keys and their order stay, while values, groups and totals are read again when next
    // asked for. It shows changed values; rows added or removed need a reload. The page under way
    // is dropped first, so that it cannot put old values back.
    AbandonnerPage();
    FCache.clear();
    FPagesChargees.clear();
    FGroupesCharges = false;
    FGroupes.clear();
    AbandonnerTotaux();
    OublierTotaux();
}

// ---------------------------------------------------------------------------
// Background reading

void TxSourceListe::RechargerEnFond(int premieres)
{
    TxConnexion& c = ConnexionCourante();
    // The foreground is used when the setting or the call does not ask for the background, off the
    // main thread, with groups, and inside a transaction, whose uncommitted rows another reader
    // would not see. FToutEnFond lifts the first of these conditions only.
    if ((!FToutEnFond && (!LectureFondActive || premieres <= 0)) || !EstFilPrincipal() || !FRegroupement.isEmpty()
        || c.DansUneTransaction()) {
        try {
            Recharger(premieres);
        } catch (const EZovPlafond& e) {
            SignalerPlafond(e.Message());
        } catch (const std::exception& e) {
            // Only a lost server becomes a message on the list. Inside a transaction even that is
            // passed on, because the caller's own work is concerned.
            if (!EstServeurPerdu(e) || c.DansUneTransaction())
                throw;
            ServeurSansReponse();
        }
        return;
    }
    // Letting the previous reading go meets the server too.
    Vider();
    // The program's connection lost: no reader waits on the server, the
    // list says so at once and reads again at its return.
    if (&c == &TxConnexion::Instance() && TxReconnexion::Perdue(c)) {
        PoserServeurAbsent();
        return;
    }
    QVariantList valeurs;
    const QString sql = RequeteCles(valeurs);
    // The reader receives the connection's parameters and not the connection, so this one stays
    // free for the main thread. The last argument is false for keys and true for the single row of
    // totals.
    FFond = TxLectureFond::Lancer(c.Params(), sql, valeurs, false);
    FNouvelles.start();
    ++FNumeroFond;
    // Loaded from the start, though still without keys: they come in through LireSuite.
    FCharge = true;
    FGroupesCharges = false;
    ++FGeneration;
}

void TxSourceListe::AbandonnerFond() { Abandonner(FFond); }

bool TxSourceListe::PrendreClesFond(bool garderFin)
{
    // Takes what the reader has gathered and returns true while it has more to give. With
    // garderFin, keys are still added, but the end or a failure stays in the reader for the next
    // LireSuite.
    QVector<qint64> num;
    QVector<QString> texte;
    bool cleTexte = false, fini = false;
    QString erreur;
    const int n = FFond->PrendreCles(num, texte, cleTexte, fini, erreur);
    if (!erreur.isEmpty() && garderFin)
        return false; // the reader says it again
    if (!erreur.isEmpty()) {
        if (FFond->ServeurPerdu()) {
            ServeurSansReponse();
            return false;
        }
        Vider();
        FErreurLecture = erreur;
        FCharge = true;
        return false;
    }
    if (n > 0 || fini)
        FNouvelles.restart();
    if (n > 0) {
        // Checked before adding, in 64 bits so that the sum cannot overflow. Going over empties
        // the whole list; no shortened one is shown.
        if (qint64(FNbCles) + n > PlafondLignesListe) {
            SignalerPlafond(MessagePlafond(PlafondLignesListe));
            return false;
        }
        if (FNbCles % TaillePageListe != 0)
            FPagesChargees.remove(FNbCles / TaillePageListe); // its new rows arrive now
        FCleTexte = cleTexte;
        if (cleTexte)
            FCles.append(std::move(texte));
        else
            FClesNum.append(std::move(num));
        FNbCles += n;
    }
    // Returns false although the keys that came with the end have been added, which stops
    // AttendrePremieresCles without closing the reader.
    if (fini && garderFin) {
        FCleTexte = cleTexte;
        return false; // the reader says it again
    }
    if (fini) {
        // Set here too, because a reading without any row never went through the branch above.
        FCleTexte = cleTexte;
        FFond.reset();
        if (FCleTexte)
            FCles.resize(FNbCles);
        else
            FClesNum.resize(FNbCles);
    }
    return FFond != nullptr;
}

// ---------------------------------------------------------------------------
// Totals

QVector<TxColonneListe*> TxSourceListe::ColonnesTotalisables() const
{
    // Hidden columns are not summed. The order matters: it is that of the SUM fields, which
    // LireTotaux and ChargerGroupes read back by position.
    QVector<TxColonneListe*> r;
    for (const auto& c : FColonnes)
        if (c->Visible && c->Totalisable)
            r << c.get();
    return r;
}

QString TxSourceListe::SqlDeLecturePour(const QVector<TxColonneListe*>& colonnes) const
{
    // The filters may allow the light statement while a summed column is missing from it, in which
    // case the sum needs the base query.
    const QString sql = SqlDeLecture();
    if (FSqlCles.trimmed().isEmpty() || sql != FSqlCles)
        return sql;
    for (const TxColonneListe* c : colonnes)
        if (!EstLegere(c->Nom))
            return FSqlBase;
    return sql;
}

QString TxSourceListe::RequeteTotaux(QVariantList& valeurs) const
{
    const QVector<TxColonneListe*> colonnes = ColonnesTotalisables();
    QStringList sommes;
    for (const TxColonneListe* c : colonnes)
        sommes << QStringLiteral("SUM(%1)").arg(c->Nom);
    // The totals' own statement when every filter is on its columns; its
    // rows are not the list's: it serves the sums only, never the groups.
    bool propre = !FSqlTotaux.trimmed().isEmpty() && FRequete.trimmed().isEmpty();
    // A filter outside FFiltresTotaux, or below a summed column outside FColonnesTotaux, sends the
    // totals back to the list's own statement. With no column filter at all, FSqlTotauxSansFiltre
    // is preferred if there is one.
    bool filtree = false;
    for (const auto& c : FColonnes) {
        const bool f = !c->Filtre.trimmed().isEmpty();
        filtree = filtree || f;
        propre = propre && (!f || Contient(FFiltresTotaux, c->Nom));
    }
    for (const TxColonneListe* c : colonnes)
        propre = propre && Contient(FColonnesTotaux, c->Nom);
    const QString where = ClauseWhere(valeurs);
    const QString sql = !propre ? SqlDeLecturePour(colonnes)
                                : (!filtree && !FSqlTotauxSansFiltre.trimmed().isEmpty() ? FSqlTotauxSansFiltre : FSqlTotaux);
    return QStringLiteral("SELECT %1 FROM %2%3").arg(sommes.join(QStringLiteral(", ")), ClauseFrom(sql), where);
}

void TxSourceListe::OublierTotaux()
{
    FTotaux.clear();
    FTotauxCalcules = false;
}

void TxSourceListe::AbandonnerTotaux()
{
    Abandonner(FTotauxFond);
    FNomsTotauxFond.clear();
}

void TxSourceListe::DemanderTotaux()
{
    // Can be called repeatedly: totals known or already under way start nothing new.
    if (FTotauxCalcules || FTotauxFond)
        return;
    TxConnexion& c = ConnexionCourante();
    if ((LectureFondActive || FToutEnFond) && EstFilPrincipal() && !c.DansUneTransaction()) {
        const QVector<TxColonneListe*> colonnes = ColonnesTotalisables();
        if (colonnes.isEmpty()) {
            FTotaux.clear();
            FTotauxCalcules = true;
            return;
        }
        // The names are noted now because columns can be hidden or moved before the sums arrive,
        // and the sums come by position.
        FNomsTotauxFond.clear();
        for (const TxColonneListe* col : colonnes)
            FNomsTotauxFond << col->Nom;
        QVariantList valeurs;
        const QString sql = RequeteTotaux(valeurs);
        FTotauxFond = TxLectureFond::Lancer(c.Params(), sql, valeurs, true);
        FNouvelles.start();
        return;
    }
    LireTotaux();
}

void TxSourceListe::LireTotaux()
{
    // Computed even when the query fails: empty until the next invalidation.
    FTotaux.clear();
    FTotauxCalcules = true;
    const QVector<TxColonneListe*> colonnes = ColonnesTotalisables();
    if (colonnes.isEmpty())
        return;
    QVariantList valeurs;
    const QString sql = RequeteTotaux(valeurs);
    try {
        TxConnexion& c = ConnexionCourante();
        auto lire = [&](TxRequete& q) {
            q.LierPositions(valeurs);
            if (q.Ouvrir()) {
                // A sum over no rows is NULL and gets no entry, so Total answers 0 for it. Names
                // are stored in capitals, as Total looks them up that way.
                for (int j = 0; j < colonnes.size(); ++j)
                    if (!q.Champ(j).EstNull())
                        FTotaux.insert(colonnes[j]->Nom.toUpper(), q.Champ(j).Double());
            }
            q.Fermer();
        };
        LireDansSaTransaction(c, c.DansUneTransaction() && RejointAppelant(), sql, lire);
    } catch (...) {
        FTotaux.clear();
        throw;
    }
}

bool TxSourceListe::PrendreTotaux()
{
    // True tells the owner that something has changed on screen, be it the sums, a failed query or
    // a lost server. False means nothing new yet.
    if (!FTotauxFond)
        return false;
    QVariantList valeurs;
    QString erreur;
    if (!FTotauxFond->PrendreLigne(valeurs, erreur)) {
        if (FondSansNouvelles()) {
            ServeurSansReponse();
            return true;
        }
        return false;
    }
    if (FTotauxFond->ServeurPerdu()) {
        ServeurSansReponse();
        return true;
    }
    FTotauxFond.reset();
    FTotaux.clear();
    // A failed query leaves the totals empty but counted as computed, so they are not asked for
    // again until something invalidates them.
    if (erreur.isEmpty()) {
        for (int i = 0; i < FNomsTotauxFond.size() && i < valeurs.size(); ++i)
            if (valeurs[i].isValid() && !valeurs[i].isNull())
                // Sums of scaled columns come as amounts, which QVariant does not turn into numbers.
                FTotaux.insert(FNomsTotauxFond[i].toUpper(), valeurs[i].userType() == qMetaTypeId<Monnaie>()
                                                                 ? valeurs[i].value<Monnaie>().VersDouble()
                                                                 : valeurs[i].toDouble());
    }
    FNomsTotauxFond.clear();
    FTotauxCalcules = true;
    return true;
}

double TxSourceListe::Total(const QString& colonne)
{
    // If they are not there yet, they are read at once in the foreground, and a failure raises. An
    // unknown column gives 0.
    if (!FTotauxCalcules)
        LireTotaux();
    return FTotaux.value(colonne.toUpper(), 0);
}

// ---------------------------------------------------------------------------
// Groups and distinct values

int TxSourceListe::NbGroupes()
{
    if (!FGroupesCharges)
        ChargerGroupes();
    return int(FGroupes.size());
}

TxGroupeListe TxSourceListe::Groupe(int index)
{
    if (!FGroupesCharges)
        ChargerGroupes();
    return index >= 0 && index < FGroupes.size() ? FGroupes[index] : TxGroupeListe();
}

void TxSourceListe::ChargerGroupes()
{
    FGroupes.clear();
    // A list not loaded has no groups, but is not marked either, so the next call after a reading
    // tries again.
    if (!FCharge)
        return;
    TerminerLecture();
    // Marked before the query, so that a failure or a mismatch is not tried again each time the
    // groups are asked for.
    FGroupesCharges = true;
    ++FGeneration;
    const int n = int(FRegroupement.size());
    if (n == 0 || FNbCles == 0)
        return;
    QVector<TxColonneListe*> groupes;
    QStringList noms, ordre;
    for (const QString& nom : FRegroupement) {
        TxColonneListe* c = Colonne(nom);
        if (!c)
            return;
        groupes << c;
        noms << c->Nom;
        TxSensTri sens;
        int rang;
        // The same order as ClauseOrderBy gives the keys. Were they to differ, the positions
        // computed below would point at other groups' rows.
        ordre << (SensTri(c->Nom, sens, rang) && sens == stDecroissant ? c->Nom + QStringLiteral(" DESC") : c->Nom);
    }
    const QVector<TxColonneListe*> totalises = ColonnesTotalisables();
    QStringList champs = noms;
    // The fields are the n group columns, then the count at n, then the sums from n + 1. The
    // engine counts the deepest level only; the levels above are added up here.
    champs << QStringLiteral("COUNT(*)");
    for (const TxColonneListe* c : totalises)
        champs << QStringLiteral("SUM(%1)").arg(c->Nom);
    QVariantList valeurs;
    const QString where = ClauseWhere(valeurs);
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4 ORDER BY %5")
                            .arg(champs.join(QStringLiteral(", ")), ClauseFrom(SqlDeLecturePour(totalises)), where,
                                 noms.join(QStringLiteral(", ")), ordre.join(QStringLiteral(", ")));
    QVector<TxGroupeListe> r;
    r.reserve(64);
    qint64 t = 0;
    TxConnexion& c = ConnexionCourante();
    auto lire = [&](TxRequete& q) {
        q.LierPositions(valeurs);
        QStringList precedents;
        // For each level, the index in r of the group now open. Indexes are used because r grows
        // and moves its elements.
        QVector<int> ouverts(n, -1);
        for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
            QStringList textes;
            for (int m = 0; m < n; ++m)
                textes << (q.Champ(m).EstNull() ? QString() : q.Champ(m).Texte());
            const qint64 nb = q.Champ(n).Entier64();
            int k = 0;
            // k is the first level whose value changed; that one and those below open new groups.
            // From Lyon/A to Paris/A, k is 0 and A opens again under Paris. If nothing changed, k
            // is n and the row adds to the open groups.
            if (!precedents.isEmpty()) {
                k = n;
                for (int m = 0; m < n; ++m) {
                    if (textes[m] != precedents[m]) {
                        k = m;
                        break;
                    }
                }
            }
            for (int m = k; m < n; ++m) {
                TxGroupeListe g;
                g.Niveau = m;
                const fb::Champ champ = q.Champ(m);
                // NULL and blank values both show as empty, though Chemin keeps the raw text.
                g.Valeur = champ.EstNull() || Rogner(textes[m]).isEmpty()
                    ? Traduire(QStringLiteral("(vide)"))
                    : FormaterValeurListe(champ, groupes[m]->TypeColonne);
                // The path from the top level down tells A under Lyon from A under Paris.
                g.Chemin = textes.mid(0, m + 1).join(SeparateurCheminGroupe);
                // A new group starts empty, with Fin just before Debut, and grows with each row.
                // Rows (Lyon, A, 3), (Lyon, B, 2), (Paris, A, 4) give Lyon 0 to 4, its A 0 to 2,
                // its B 3 to 4, then Paris and its A 5 to 8.
                g.Debut = int32_t(t);
                g.Fin = int32_t(t - 1);
                g.Totaux = QVector<double>(totalises.size(), 0.0);
                r << g;
                ouverts[m] = int(r.size()) - 1;
            }
            for (int m = 0; m < n; ++m) {
                TxGroupeListe& g = r[ouverts[m]];
                g.Nb += int32_t(nb);
                g.Fin += int32_t(nb);
                for (int j = 0; j < totalises.size(); ++j)
                    if (!q.Champ(n + 1 + j).EstNull())
                        g.Totaux[j] += q.Champ(n + 1 + j).Double();
            }
            t += nb;
            precedents = textes;
        }
        q.Fermer();
    };
    LireDansSaTransaction(c, c.DansUneTransaction() && RejointAppelant(), sql, lire);
    // Rows and groups must match: the data changed between the two reads,
    // or the keys repeat rows.
    if (t != FNbCles)
        return;
    r.squeeze();
    // Handed over only once complete and matching the keys. Until then FGroupes is empty and the
    // list shows none.
    FGroupes = std::move(r);
}

QStringList TxSourceListe::ValeursDistinctes(const QString& colonne, int max)
{
    // The name given only selects a column; the SQL uses the source's own spelling. Values come
    // from the base query, without the current filters, so the choice is not narrowed by what is
    // already filtered.
    const TxColonneListe* col = nullptr;
    for (const auto& c : FColonnes)
        if (MemeNom(c->Nom, colonne))
            col = c.get();
    if (!col || FSqlBase.trimmed().isEmpty())
        return {};
    QStringList r;
    try {
        TxConnexion& c = ConnexionCourante();
        std::unique_ptr<fb::Transaction> tx = c.TransactionLecture();
        {
            TxRequete q(c, *tx,
                        QStringLiteral("SELECT FIRST %1 DISTINCT %2 AS V FROM (%3) X ORDER BY 1")
                            .arg(QString::number(std::max(max, 0)), col->Nom, FSqlBase));
            for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
                // A text column's values go back into its filter as the engine wrote them.
                const bool brut = col->TypeColonne == tcTexte || col->TypeColonne == tcEntier;
                const QString t = brut ? (q.Champ(0).EstNull() ? QString() : q.Champ(0).Texte())
                                       : FormaterValeurListe(q.Champ(0), col->TypeColonne);
                // Blank values are dropped after the engine has applied the maximum, so fewer than
                // max may come back.
                if (!Rogner(t).isEmpty())
                    r << t;
            }
        }
        tx->Valider();
    } catch (const std::exception&) {
        // The list of values is only a help for filtering, so a failure gives no choices and no
        // error.
        return {};
    }
    return r;
}

// ---------------------------------------------------------------------------
// Rows

QString TxSourceListe::Cle(int ligne)
{
    if (ligne < 0)
        return {};
    // Asking for a row beyond the keys read so far waits for the rest, unlike Valeur, which
    // answers with an empty text.
    if (ligne >= FNbCles && LectureEnCours())
        TerminerLecture();
    if (ligne >= FNbCles)
        return {};
    return FCleTexte ? FCles[ligne] : QString::number(FClesNum[ligne]);
}

void TxSourceListe::ChargerPage(int page)
{
    if (FPagesChargees.contains(page))
        return;
    // True means that the background has the page in hand. The values are not there yet, and
    // Valeur returns empty texts until PrendrePage has collected them.
    if (FToutEnFond && LancerPage(page))
        return;
    // The last page may be short: if pages held 100 rows, 250 keys would make page 2 run from 200
    // to 249.
    const int premiere = page * TaillePageListe;
    const int derniere = std::min(premiere + TaillePageListe - 1, FNbCles - 1);
    if (derniere < premiere)
        return;
    const QVector<TxColonneListe*> colonnes = ColonnesChargees();
    if (colonnes.isEmpty())
        return;
    QStringList noms;
    for (const TxColonneListe* c : colonnes)
        noms << c->Nom;
    const QString sql = SqlPageListe(FSqlBase, FChampCle, noms);
    QVariantList valeurs;
    for (int i = premiere; i <= derniere; ++i)
        valeurs << (FCleTexte ? QVariant(FCles[i]) : QVariant(FClesNum[i]));
    try {
        TxConnexion& c = ConnexionCourante();
        auto lire = [&](TxRequete& q) {
            // The same prepared statement is opened again for each batch, which is why the batches
            // are all of one size.
            for (const QVariantList& lot : LotsDeCles(valeurs, ClesParLecturePage)) {
                q.LierPositions(lot);
                for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
                    QStringList v;
                    v.reserve(colonnes.size());
                    for (int k = 0; k < colonnes.size(); ++k)
                        v << FormaterValeurListe(q.Champ(k + 1), colonnes[k]->TypeColonne);
                    // Stored under the key as text, trimmed, exactly as Valeur builds it. Any
                    // difference between the two would leave the row blank.
                    FCache.insert(q.Champ(0).Texte().trimmed(), v);
                }
                q.Fermer();
            }
        };
        if (c.DansUneTransaction() && !FLectureSeule) {
            TxRequete q(c, sql, fb::ModePreparation::Gardee); // the caller's own rows too
            lire(q);
        } else {
            // The kept transaction is of no use on another connection, after a reconnection, which
            // changes Generation, or once it has ended. The statement depends on it and goes with
            // it.
            if (FPagesConnexion != &c || FPagesGeneration != c.Generation() || !FPagesTx || !FPagesTx->EstActive())
                FermerPages();
            if (!FPagesTx) {
                FPagesTx = c.TransactionLecture();
                FPagesConnexion = &c;
                FPagesGeneration = c.Generation();
            }
            // The SQL changes with the loaded columns; as long as they stay the same, the
            // statement is not prepared again.
            if (!FPageRequete || FPageRequete->Sql() != sql)
                FPageRequete = std::make_unique<TxRequete>(c, *FPagesTx, sql, fb::ModePreparation::Gardee);
            lire(*FPageRequete);
        }
    } catch (...) {
        // Nothing doubtful is kept after a failure. The page is not marked, so the next request
        // tries it again on a new transaction.
        FermerPages();
        throw;
    }
    // Marked even if some keys returned no row, for instance because they were deleted since.
    // Those rows show blank and are not asked for at each paint.
    FPagesChargees.insert(page);
}

bool TxSourceListe::LancerPage(int page)
{
    // False hands the page back to ChargerPage, which reads it on the spot.
    if (!EstFilPrincipal() || ConnexionCourante().DansUneTransaction())
        return false; // read at once, as any list does
    if (page == FPageLue || FPagesDemandees.contains(page))
        return true;
    if (FPageFond) {
        // One page at a time: the latest asked for comes next.
        FPagesDemandees << page;
        // While scrolling fast, older requests concern rows already out of sight. If 5, 6, 7, 8
        // and 9 are asked for during the reading of page 4, page 5 is dropped and 9 is read first.
        if (FPagesDemandees.size() > 4)
            FPagesDemandees.removeFirst();
        return true;
    }
    const int premiere = page * TaillePageListe;
    const int derniere = std::min(premiere + TaillePageListe - 1, FNbCles - 1);
    const QVector<TxColonneListe*> colonnes = ColonnesChargees();
    if (derniere < premiere || colonnes.isEmpty())
        return true;
    QStringList noms;
    QVector<TxTypeColonne> types;
    for (const TxColonneListe* c : colonnes) {
        noms << c->Nom;
        types << c->TypeColonne;
    }
    const QString sql = SqlPageListe(FSqlBase, FChampCle, noms);
    QVariantList valeurs;
    for (int i = premiere; i <= derniere; ++i)
        valeurs << (FCleTexte ? QVariant(FCles[i]) : QVariant(FClesNum[i]));
    FPageFond = TxLectureFond::LancerPage(ConnexionCourante().Params(), sql, valeurs, types);
    FNouvelles.start();
    FPageLue = page;
    // The number of rows asked for is kept to see whether the page has grown meanwhile. If pages
    // held 100 rows, page 2 started at 250 keys asks for 50; with 300 keys on arrival it should
    // have 100, so it is not marked and will be read again.
    FNbPageLue = derniere - premiere + 1;
    ++FNumeroFond;
    return true;
}

bool TxSourceListe::PageEnAttente(int ligne) const
{
    // Lets the caller tell a value not there yet from one that is really empty. Outside
    // FToutEnFond the answer is false, as pages are then read when needed.
    return FToutEnFond && ligne >= 0 && ligne < FNbCles && !FPagesChargees.contains(ligne / TaillePageListe);
}

bool TxSourceListe::PrendrePage()
{
    if (!FPageFond)
        return false;
    QHash<QString, QStringList> lignes;
    QString erreur;
    if (!FPageFond->PrendrePage(lignes, erreur)) {
        if (FondSansNouvelles()) {
            ServeurSansReponse();
            return true;
        }
        return false;
    }
    if (FPageFond->ServeurPerdu()) {
        ServeurSansReponse();
        return true;
    }
    // Let go before the next page is launched, since LancerPage only queues while a reader is
    // there.
    FPageFond.reset();
    const int page = FPageLue;
    FPageLue = -1;
    if (!erreur.isEmpty()) {
        // Not asked again: the message is the owner's to show.
        FErreurPage = erreur;
        FPagesDemandees.clear();
        FPagesChargees.insert(page);
        return true;
    }
    // Added to the cache in any case, even if the page is found incomplete below: the rows that
    // did arrive can be shown.
    for (auto it = lignes.cbegin(); it != lignes.cend(); ++it)
        FCache.insert(it.key(), it.value());
    // Keys that came meanwhile in the same page are read with it next time.
    if (std::min(TaillePageListe, FNbCles - page * TaillePageListe) == FNbPageLue)
        FPagesChargees.insert(page);
    // Takes the latest request first. The loop goes on past pages already loaded and those that
    // start no reader, and stops as soon as one is running.
    while (!FPagesDemandees.isEmpty() && !FPageFond) {
        const int suivante = FPagesDemandees.takeLast();
        if (!FPagesChargees.contains(suivante))
            LancerPage(suivante);
    }
    return true;
}

void TxSourceListe::AbandonnerPage()
{
    Abandonner(FPageFond);
    FPageLue = -1;
    FPagesDemandees.clear();
}

QString TxSourceListe::Valeur(int ligne, int colonneChargee)
{
    if (ligne < 0 || ligne >= FNbCles || colonneChargee < 0)
        return {};
    ChargerPage(ligne / TaillePageListe);
    // The key is written as the cache has it, integers in decimal. A row absent from the cache, or
    // a column added beyond its values, gives an empty text.
    const auto it = FCache.constFind(FCleTexte ? FCles[ligne] : QString::number(FClesNum[ligne]));
    if (it == FCache.constEnd() || colonneChargee >= it->size())
        return {};
    return it->at(colonneChargee);
}

QString TxSourceListe::Valeur(int ligne, const QString& colonne) { return Valeur(ligne, IndexColonneChargee(colonne)); }

int TxSourceListe::IndexDeCleLue(const QString& cle, int depuis) const
{
    // Searches only the keys already read, from depuis on. Text keys match in any case; with
    // integer keys the text is converted, so "007" finds 7 and "abc" finds nothing.
    if (cle.isEmpty())
        return -1;
    depuis = std::max(depuis, 0);
    if (FCleTexte) {
        for (int i = depuis; i < FNbCles; ++i)
            if (MemeNom(FCles[i], cle))
                return i;
        return -1;
    }
    bool ok = false;
    const qint64 v = cle.trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    for (int i = depuis; i < FNbCles; ++i)
        if (FClesNum[i] == v)
            return i;
    return -1;
}

int TxSourceListe::IndexDeCle(const QString& cle)
{
    // Looks among the keys at hand first, so that a row already read is found without waiting.
    // Only a miss completes the reading, and the second search starts where the first one ended.
    const int i = IndexDeCleLue(cle, 0);
    if (i >= 0 || cle.isEmpty() || !LectureEnCours())
        return i;
    const int n = FNbCles;
    TerminerLecture();
    return IndexDeCleLue(cle, n);
}

int TxSourceListe::NbClesDupliquees()
{
    TerminerLecture();
    if (FNbCles < 2)
        return 0;
    // Counts the repeats beyond the first: 3, 3, 3, 5 gives 2. Sorting brings equal keys side by
    // side, so comparing neighbours is enough.
    int n = 0;
    if (FCleTexte) {
        // Folded before sorting, so that keys equal but for case sit together.
        QVector<QString> c;
        c.reserve(FNbCles);
        for (const QString& k : FCles)
            c << k.toCaseFolded();
        std::sort(c.begin(), c.end());
        for (int i = 1; i < c.size(); ++i)
            n += c[i] == c[i - 1];
    } else {
        // A copy is sorted, because the order of FClesNum is the order of the rows on screen.
        QVector<qint64> c = FClesNum;
        std::sort(c.begin(), c.end());
        for (int i = 1; i < c.size(); ++i)
            n += c[i] == c[i - 1];
    }
    return n;
}

} // namespace zov
