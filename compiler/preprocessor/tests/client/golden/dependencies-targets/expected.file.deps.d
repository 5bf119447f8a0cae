out/obj.o $$(OBJ)\ x: main.c a.h b.h sys/sys.h
