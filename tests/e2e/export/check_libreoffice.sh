#!/usr/bin/env bash
# Converts the exported payables with LibreOffice's headless converter to CSV,
# the cells as LibreOffice shows them, and checks the dates, the money and the
# total as the inquiry showed them. Exits 77 (skipped) where LibreOffice is not
# installed. Usage: check_libreoffice.sh FOLDER
set -euo pipefail
folder=$1
office=$(command -v soffice || command -v libreoffice || true)
if [ -z "$office" ]; then
  echo "LibreOffice is not installed: skipped"
  exit 77
fi
status=0
for book in payables payables-plain; do
  "$office" --headless "-env:UserInstallation=file://$folder/office-profile" \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' \
    --outdir "$folder/csv" "$folder/$book.xlsx" >/dev/null 2>&1
  csv="$folder/csv/$book.csv"
  if [ ! -s "$csv" ]; then
    echo "FAILED: LibreOffice could not read $book.xlsx"
    status=1
    continue
  fi
  for expected in '单别,单号,账款日期,币种,汇率,蓝红字,应付金额,已付金额,未付余额' \
                  '7101,00000000006,2023/03/06,RMB,1,2.红字,"-79,343.86 ",' \
                  '截止日总账款 RMB,"436,705.59 "'; do
    if ! grep -qF -- "$expected" "$csv"; then
      echo "FAILED: $book.csv lacks: $expected"
      sed 's/^/  /' "$csv" | head -3
      status=1
    fi
  done
done
exit $status
