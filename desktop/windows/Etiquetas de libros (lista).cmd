@echo off
rem Lists and stock sheets dropped onto this file: an A4 sheet of labels beside each.
"%~dp0labelgen.exe" --sheet a4-3x7 %*
pause
