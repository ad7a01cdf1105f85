-- Le libellé d'un palier d'abattement dans le journal : ses nombres à la
-- française et sans zéros inutiles (« 10 h : 20 % », « 2,5 h : 12,5 % »),
-- au lieu de l'écriture brute d'un DOUBLE PRECISION (« 10.00000000000000 »).
-- Les déclencheurs du journal se refont ensuite (199).

UPDATE CATALOGUE_AUDIT
  SET EXPR_LIBELLE =
    'REPLACE(TRIM(TRAILING ''.'' FROM TRIM(TRAILING ''0'' FROM CAST(CAST({L}.HEURES_MIN AS NUMERIC(18,4)) AS VARCHAR(30)))), ''.'', '','')'
    || ' || '' h : '' || '
    || 'REPLACE(TRIM(TRAILING ''.'' FROM TRIM(TRAILING ''0'' FROM CAST(CAST({L}.TAUX AS NUMERIC(18,4)) AS VARCHAR(30)))), ''.'', '','')'
    || ' || '' %'''
  WHERE NOM_TABLE = 'ABATTEMENTS_PEINTURE';
